// The logic behind the table dialogs, without a window: the Grayscale rows and
// their limits, the Platform Manager's edits, the PCL 5 fields, the Font
// Tables rows and the Font Information values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "core/document/fontmanager_support.h"
#include "document/fontinformation.h"
#include "document/fonttablelist.h"
#include "document/gaspeditor.h"
#include "document/glyphfinder.h"
#include "document/pcltfields.h"
#include "document/platformeditor.h"
#include "document/platformlines.h"
#include "document/tablesnapshot.h"
#include "fontfile/fontexception.h"
#include "fontfile/tables/head.h"
#include "fontfile/tables/hhea.h"
#include "fontfile/tables/maxp.h"
#include "outline/outline.h"

namespace tsy {
namespace {

// Sets the version first, then adds each range in list order, so a test can also build an
// out-of-order table, as OrderCheckNamesTheOffendingLimits does with two limits of 8.
void FillGasp(TTableGasp& T, std::initializer_list<TGaspRange> Ranges, uint16_t Version = 0) {
  T.Version = Version;
  for (const TGaspRange& r : Ranges) T.AddRange(r);
}

// ---------------------------------------------------------------------------
// Grayscale

TEST(GaspEditor, RowsLimitsAndDeletion) {
  TTableGasp t;
  FillGasp(t, {{8, 2}, {16, 1}, {0xFFFF, 3}});
  TGaspEditor e(t);
  ASSERT_EQ(e.RowCount(), 3);
  // Limits are right-aligned to five characters, the width of 65535, so 8 is shown with four
  // leading spaces.
  EXPECT_EQ(e.LimitText(0), "    8");
  // Behaviour 2 has only the grayscale bit set, so the text names grayscale alone.
  EXPECT_EQ(e.FlagsText(0), "Grayscale rendering");
  EXPECT_EQ(e.LimitText(2), "65535");
  // The middle row moves between its neighbours; the closing row stays.
  const TGaspEditor::TLimitBounds b = e.LimitBounds(1);
  EXPECT_TRUE(b.Enabled);
  // Row 1's lower bound is one above the previous limit (8 + 1 = 9), and its upper bound is one
  // below the closing 65535.
  EXPECT_EQ(b.Min, 9);
  EXPECT_EQ(b.Max, 65534);
  // The first row may go down to 0 and up to one below the next limit (16 - 1 = 15).
  EXPECT_EQ(e.LimitBounds(0).Min, 0);
  EXPECT_EQ(e.LimitBounds(0).Max, 15);
  EXPECT_FALSE(e.LimitBounds(2).Enabled);
  EXPECT_FALSE(e.LimitBounds(-1).Enabled);
  // 8 equals the limit of row 0 and 65535 is the closing value, so both fall outside 9..65534 and
  // are refused.
  EXPECT_FALSE(e.SetLimit(1, 8));
  EXPECT_FALSE(e.SetLimit(1, 65535));
  EXPECT_TRUE(e.SetLimit(1, 9));
  EXPECT_EQ(t.Range(1).MaxPPEM, 9);
  // Moving row 1 down to 9 narrows row 0's upper bound to 9 - 1 = 8 at once.
  EXPECT_EQ(e.LimitBounds(0).Max, 8);
  EXPECT_TRUE(e.SetLimit(0, 0));
  // With row 0 now at 0, row 1 may go as low as 1.
  EXPECT_EQ(e.LimitBounds(1).Min, 1);
  EXPECT_EQ(e.CheckOrder(), "");

  EXPECT_TRUE(e.CanDelete(0));
  EXPECT_FALSE(e.CanDelete(2));
  EXPECT_FALSE(e.CanDelete(-1));
  // Deleting the closing row is refused while other rows exist, so the count stays at 3.
  e.Delete(2);
  EXPECT_EQ(e.RowCount(), 3) << "the closing range stays while others rely on it";
  // Each deletion at row 0 removes the lowest range: after two of them only the closing range is
  // left.
  e.Delete(0);
  e.Delete(0);
  ASSERT_EQ(e.RowCount(), 1);
  EXPECT_TRUE(e.CanDelete(0)) << "the only range can go";
  e.Delete(0);
  EXPECT_EQ(e.RowCount(), 0);
  // An empty table offers nothing to delete.
  EXPECT_FALSE(e.CanDeleteAll());
}

TEST(GaspEditor, AdjacentLimitsLeaveTheFieldOff) {
  TTableGasp t;
  FillGasp(t, {{8, 1}, {9, 2}, {10, 3}, {0xFFFF, 3}});
  TGaspEditor e(t);
  EXPECT_TRUE(e.LimitBounds(0).Enabled);   // 0..8
  EXPECT_FALSE(e.LimitBounds(1).Enabled);  // 9..9
  EXPECT_TRUE(e.LimitBounds(2).Enabled);   // 10..65534
  // The value 9 is the row's own limit, yet it is still refused because the field is disabled.
  EXPECT_FALSE(e.SetLimit(1, 9)) << "a field that is off takes nothing";
}

TEST(GaspEditor, InsertFirstIsClosingAndExistingLimitKeepsItsOtherBits) {
  TTableGasp t;
  TGaspEditor e(t);
  // In an empty table the limit of the first insertion is fixed.
  EXPECT_TRUE(e.InsertLimitFixed());
  // The 8 asked for is not used: the first range becomes the closing 65535 range, at row 0.
  EXPECT_EQ(e.Insert(8, true, false), 0);
  ASSERT_EQ(t.RangeCount(), 1u);
  EXPECT_EQ(t.Range(0).MaxPPEM, 0xFFFF);
  EXPECT_FALSE(e.InsertLimitFixed());
  // A limit below the closing one goes in front of it, at row 0.
  EXPECT_EQ(e.Insert(20, false, true), 0);
  EXPECT_EQ(e.RowCount(), 2);
  e.SetBehaviorBit(0, TGaspEditor::bSymmetricSmoothing, true);
  // Setting a symmetric bit raises the table's version to 1.
  EXPECT_EQ(t.Version, 1) << "symmetric bits are defined from version 1";
  // Inserting an existing limit merges the two flags into that row: the symmetric smoothing bit
  // 0x08 stays and 0x01 and 0x02 are added, giving 0x000B.
  EXPECT_EQ(e.Insert(20, true, true), 0);
  EXPECT_EQ(e.RowCount(), 2) << "an existing limit adds nothing";
  EXPECT_EQ(t.Range(0).Behavior, 0x000B);
  // 70000 does not fit the 16-bit limit field.
  EXPECT_THROW(e.Insert(70000, true, true), ERangeError);
}

TEST(GaspEditor, CheckBoxesOwnOneBitEach) {
  // FreeFont's version 1 tables use bits 2 and 3; unknown bits ride along.
  TTableGasp t;
  // 0x800F sets the four known bits and also bit 15, which the editor does not know.
  FillGasp(t, {{0xFFFF, 0x800F}}, 1);
  TGaspEditor e(t);
  for (int bit = 0; bit < TGaspEditor::kBitCount; ++bit) EXPECT_TRUE(e.BehaviorBit(0, bit)) << bit;
  e.SetBehaviorBit(0, TGaspEditor::bGridfit, false);
  // Clearing gridfit touches only bit 0: 0x800F becomes 0x800E and bit 15 is kept.
  EXPECT_EQ(t.Range(0).Behavior, 0x800E);
  e.SetBehaviorBit(0, TGaspEditor::bGridfit, true);
  EXPECT_EQ(t.Range(0).Behavior, 0x800F);
}

TEST(GaspEditor, FlagsTexts) {
  // Known bits become words, with gridfit and grayscale first and the symmetric bits after a
  // semicolon; unknown bits are shown as hex after "other bits".
  const std::pair<uint16_t, const char*> cases[] = {
      {0, ""},
      {1, "Gridfitting"},
      {2, "Grayscale rendering"},
      {3, "Gridfitting and grayscale rendering"},
      {15, "Gridfitting and grayscale rendering; symmetric gridfitting, symmetric smoothing"},
      {10, "Grayscale rendering; symmetric smoothing"},
      {4, "Symmetric gridfitting"},
      {0x10, "other bits $0010"},
  };
  for (const auto& [behavior, text] : cases) EXPECT_EQ(TGaspEditor::BehaviorText(behavior), text) << behavior;
}

TEST(GaspEditor, OrderCheckNamesTheOffendingLimits) {
  TTableGasp t;
  FillGasp(t, {{8, 1}, {8, 2}, {0xFFFF, 3}});
  // Two equal limits break the rule that limits rise strictly, and the message names both values.
  EXPECT_NE(TGaspEditor(t).CheckOrder().find("8 follows 8"), std::string::npos);
}

// What OTS demands of a gasp table and FreeType relies on: limits rising
// strictly, the closing 65535, and version 1 where symmetric bits are used.
void ExpectSoundGasp(const TTableGasp& T, const std::string& Where) {
  // An empty table is skipped because the check has no closing range to test.
  if (T.RangeCount() == 0) return;  // the command removes an empty table
  // Each limit must be strictly greater than the one before it.
  for (size_t i = 1; i < T.RangeCount(); ++i) ASSERT_LT(T.Range(i - 1).MaxPPEM, T.Range(i).MaxPPEM) << Where;
  ASSERT_EQ(T.Range(T.RangeCount() - 1).MaxPPEM, 0xFFFF) << Where;
  bool symmetric = false;
  // Mask 0xC covers bit 2 (symmetric gridfitting) and bit 3 (symmetric smoothing).
  for (size_t i = 0; i < T.RangeCount(); ++i) symmetric = symmetric || (T.Range(i).Behavior & 0xC);
  if (symmetric) {
    ASSERT_EQ(T.Version, 1) << Where;
  }
}

TEST(GaspEditor, RandomEditSequencesKeepTheTableSound) {
  // A fixed seed makes each run repeatable, and the log rebuilds the steps of any failure.
  std::mt19937 random(2026);
  for (int run = 0; run < 300; ++run) {
    TTableGasp t;
    TGaspEditor e(t);
    std::string log;
    for (int step = 0; step < 40; ++step) {
      // Picks a row from -1 up to RowCount - 1, so an out-of-range row is also tried; an empty
      // table always gets -1.
      const int row = e.RowCount() ? int(random() % unsigned(e.RowCount() + 1)) - 1 : -1;
      switch (random() % 6) {
        case 0:
        case 1: {
          // Two times in three the limit is 0..63, so it often collides with limits already
          // present; otherwise it can be any 16-bit value.
          const int limit = int(random() % 3 ? random() % 64 : random() % 65536);
          e.Insert(limit, random() & 1, random() & 1);
          log += " insert" + std::to_string(limit);
          break;
        }
        case 2: {
          const TGaspEditor::TLimitBounds b = e.LimitBounds(row);
          // Whatever the field would let through, in bounds or not.
          const int value =
              b.Enabled && random() % 4 ? b.Min + int(random() % unsigned(b.Max - b.Min + 1)) : int(random() % 65536);
          e.SetLimit(row, value);
          log += " limit" + std::to_string(row) + "=" + std::to_string(value);
          break;
        }
        case 3:
          e.SetBehaviorBit(row, int(random() % 4), random() & 1);
          log += " bit" + std::to_string(row);
          break;
        case 4:
          e.Delete(row);
          log += " delete" + std::to_string(row);
          break;
        default:
          // Only one default step in eight clears the table, so tables can grow between clears.
          if (random() % 8 == 0) e.DeleteAll(), log += " clear";
          break;
      }
      ExpectSoundGasp(t, log);
      ASSERT_EQ(e.CheckOrder(), "") << log;
      // An ASSERT inside the helper only returns from the helper, so this check stops the whole
      // test at the first broken step.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

// ---------------------------------------------------------------------------
// Platforms

TEST(PlatformLines, SortedByCaptionIgnoringCase) {
  TTableCmap cmap;
  TTableName name;
  cmap.CreateSubTable(3, 1);
  cmap.CreateSubTable(1, 8);  // "Macintosh RSymbol" sorts after "Macintosh Roman" only without case
  cmap.CreateSubTable(1, 0);
  cmap.CreateSubTable(0, 3);
  name.AddPlatform(3, 1);
  TPlatformInformation info;
  TPlatformStrings lines;
  // Lines are gathered from both the naming table and cmap.
  FillPlatformLines(info, lines, &name, &cmap);
  std::vector<std::string> texts;
  for (const TPlatformLine& l : lines) texts.push_back(l.Text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Macintosh Roman", "Macintosh RSymbol", "Microsoft Unicode BMP only",
                                             "Unicode 2.0 and onwards semantics, BMP"}));
  EXPECT_EQ(lines[1].Entry, (TEncodingEntry{1, 8}));
  // (3,1) appears in both tables but is counted once, giving 4 pairs.
  EXPECT_EQ(info.Count(), 4u) << "each pair once, from both tables";
}

TEST(PlatformEditor, AddableEncodings) {
  const TPlatformStrings only31 = {{"Microsoft Unicode BMP only", {3, 1}}};
  // Number of encodings offered per platform when only (3,1) is present.
  const std::pair<uint16_t, size_t> counts[] = {{0, 5}, {1, 33}, {2, 3}, {3, 7}, {4, 256}};
  for (const auto& [platform, count] : counts) EXPECT_EQ(AddableEncodings(platform, only31).size(), count) << platform;
  const TPlatformStrings ms = AddableEncodings(3, only31);
  EXPECT_EQ(ms.front().Text, "Microsoft Symbol");
  // (3,1) is already present and is skipped, so Symbol (3,0) is followed directly by (3,2).
  EXPECT_EQ(ms[1].Entry, (TEncodingEntry{3, 2})) << "Unicode BMP is already there";
  EXPECT_EQ(ms.back().Entry, (TEncodingEntry{3, 10}));
  const TPlatformStrings custom = AddableEncodings(4, {{"", {4, 0}}});
  // (4,0) is already present, so the list for platform 4 begins at encoding 1.
  EXPECT_EQ(custom.front().Text, "1 OTF Windows NT compatibility mapping");
}

TEST(PlatformEditor, AddAndRemove) {
  TTableCmap cmap;
  TTableName name;
  ASSERT_TRUE(AddPlatformPair(cmap, {1, 0}));
  // Adding a pair that already exists returns false.
  EXPECT_FALSE(AddPlatformPair(cmap, {1, 0}));
  const TCmapEncodingSubTable* mac = cmap.FindSubTable(1, 0);
  ASSERT_TRUE(mac);
  // A new Macintosh Roman subtable is format 0 with all 256 codes, and 'A' maps to glyph 0.
  EXPECT_EQ(mac->Format, 0);
  EXPECT_EQ(mac->Mappings.Count(), 256u);
  EXPECT_EQ(mac->GlyphOf(0x41), 0);
  name.Names.SetName(3, 1, u"Family", 1, 0x409);
  name.Names.SetName(1, 0, u"Family", 1, 0);
  cmap.CreateSubTable(3, 1);
  // Removing a pair takes out both the cmap subtable and that pair's naming records; the (1,0)
  // records stay.
  RemovePlatformPair(cmap, name, {3, 1});
  EXPECT_FALSE(cmap.FindSubTable(3, 1));
  EXPECT_FALSE(name.FindPlatform(3, 1));
  EXPECT_TRUE(name.FindPlatform(1, 0));
}

TEST(PlatformEditor, ChangeOnlyWhenTheTargetIsFree) {
  TTableCmap cmap;
  TTableName name;
  cmap.CreateSubTable(3, 1)->AddMapping(5, 0x41);
  cmap.CreateSubTable(1, 0);
  // Points Macintosh Roman's 'A' at glyph 36, while the Windows subtable maps it to 5, so the new
  // subtable's source can be seen.
  cmap.FindSubTable(1, 0)->Mappings.Modify([](auto& V) {
    for (auto& m : V)
      if (m.CharCode == 0x41) m.GlyphIndex = 36;
  });
  name.Names.SetName(3, 1, u"Family", 1, 0x409);
  // Of the pairs tried, only (3,1) can be changed.
  EXPECT_FALSE(CanChangeWindowsEncoding(cmap, name, {1, 0}));
  EXPECT_FALSE(CanChangeWindowsEncoding(cmap, name, {3, 10}));
  ASSERT_TRUE(CanChangeWindowsEncoding(cmap, name, {3, 1}));
  EXPECT_EQ(ChangeWindowsEncoding(cmap, name, {3, 1}), (TEncodingEntry{3, 0}));
  EXPECT_FALSE(cmap.FindSubTable(3, 1));
  ASSERT_TRUE(cmap.FindSubTable(3, 0));
  EXPECT_EQ(cmap.FindSubTable(3, 0)->Format, 4);
  // The symbol subtable is filled from Macintosh Roman at 0xF000 + code: 0xF041 gets glyph 36, not
  // the 5 from the old (3,1) subtable.
  EXPECT_EQ(cmap.FindSubTable(3, 0)->GlyphOf(0xF041), 36);
  EXPECT_TRUE(name.FindPlatform(3, 0));
  EXPECT_FALSE(name.FindPlatform(3, 1));

  // Both encodings present (in either table): Change would merge two groups
  // of naming records and drop a subtable's mappings, so it is refused.
  TTableCmap both;
  TTableName names;
  both.CreateSubTable(3, 0)->AddMapping(3, 0xF041);
  both.CreateSubTable(3, 1)->AddMapping(4, 0x41);
  EXPECT_FALSE(CanChangeWindowsEncoding(both, names, {3, 0}));
  EXPECT_FALSE(CanChangeWindowsEncoding(both, names, {3, 1}));
  const std::vector<uint8_t> before = TableBytes(both);
  // A refused change leaves cmap byte for byte as it was.
  ChangeWindowsEncoding(both, names, {3, 1});
  EXPECT_EQ(TableBytes(both), before);
  // Without a Macintosh Roman subtable the new one stays empty.
  TTableCmap bare;
  TTableName bareNames;
  bare.CreateSubTable(3, 1)->AddMapping(7, 0x42);
  ASSERT_EQ(ChangeWindowsEncoding(bare, bareNames, {3, 1}), (TEncodingEntry{3, 0}));
  ASSERT_TRUE(bare.FindSubTable(3, 0));
  EXPECT_EQ(bare.FindSubTable(3, 0)->Mappings.Count(), 0u);
  // The (3,1) subtable is replaced, so the empty (3,0) subtable is the only one left.
  EXPECT_EQ(bare.SubTableCount(), 1u);

  TTableCmap oneTable;
  TTableName otherNames;
  oneTable.CreateSubTable(3, 1);
  otherNames.Names.SetName(3, 0, u"Symbol family", 1, 0x409);
  // Naming records for (3,0) already exist, so the change is refused even though cmap has no (3,0)
  // subtable.
  EXPECT_FALSE(CanChangeWindowsEncoding(oneTable, otherNames, {3, 1}));
}

// ---------------------------------------------------------------------------
// PCL 5

TEST(PCLTFields, SplitShowsThePartsAndStoreGivesThemBack) {
  TTablePCLT t;
  // Top bit set, vendor 77 in bits 24–30, and unique number 123456 in the low 24 bits.
  t.fontNumber = 0x80000000u | 77u << 24 | 123456u;
  t.style = 0x0025;
  t.typeFamily = 0x5123;
  t.symbolSet = 0x1234;
  t.SetTypeface("Sans");
  const TPCLTFields f = SplitPCLT(t);
  EXPECT_EQ(f.Format, 1);
  EXPECT_EQ(f.VendorCode, 77);
  EXPECT_EQ(PCLTVendorLabel(f.VendorCode), "M; Monotype Typography Ltd.");
  EXPECT_EQ(f.UniqueNumber, 123456);
  // Style 0x0025 splits into posture (bits 0–1) = 1, width (bits 2–4) = 9 & 7 = 1, and structure
  // (bits 5 and up) = 0x25 >> 5 = 1.
  EXPECT_EQ(f.Structure, 1);
  EXPECT_EQ(PCLTStructureItems()[size_t(f.Structure)], "Outline (hollow)");
  EXPECT_EQ(f.Width, 1);
  EXPECT_EQ(f.Posture, 1);
  // typeFamily 0x5123 splits into type vendor 5 (top four bits) and family code 0x123 (low twelve
  // bits).
  EXPECT_EQ(f.TypeVendor, 5);
  EXPECT_EQ(f.FamilyCode, 0x123);
  // symbolSet 0x1234 splits into number 0x1234 >> 5 and ID 0x1234 & 0x1F = 0x14.
  EXPECT_EQ(f.SymbolNumber, 0x1234 >> 5);
  EXPECT_EQ(f.SymbolID, 0x14);
  EXPECT_EQ(CheckPCLTFields(f), "");
  TTablePCLT copy;
  copy.Assign(t);
  // Storing the unchanged fields over a copy gives back the same bytes.
  StorePCLTFields(f, f, copy);
  EXPECT_EQ(TableBytes(copy), TableBytes(t));
  TPCLTFields changed = f;
  changed.VendorCode = 65;
  changed.Posture = 2;
  StorePCLTFields(changed, f, copy);
  // Only the vendor bits change, to 65; the top bit and the unique number stay.
  EXPECT_EQ(copy.fontNumber, 0x80000000u | 65u << 24 | 123456u);
  // Posture 2 replaces the low two bits of 0x0025, giving 0x0026.
  EXPECT_EQ(copy.style, 0x0026);
  EXPECT_EQ(PCLTStructureItems().size(), 32u);
  EXPECT_EQ(PCLTTypeVendorItems().size(), 16u);
}

TEST(PCLTFields, UntouchedFieldsKeepBytesTheTextCannotShow) {
  TTablePCLT t;
  t.SetTypeface(std::string("Ab\0\x01", 4));  // not printable: shown, never written back unasked
  t.style = 0xFC00;                           // reserved bits above the parts
  TTablePCLT copy;
  copy.Assign(t);
  const TPCLTFields f = SplitPCLT(t);
  TPCLTFields edited = f;
  edited.Pitch = 300;
  edited.Typeface = "Ab";  // the user cleaned it: now it is checked and stored
  // Width 2 goes into bits 2–4 as 0x0008; together with the reserved 0xFC00 bits this makes
  // 0xFC08.
  edited.Width = 2;
  StorePCLTFields(edited, f, copy);
  EXPECT_EQ(copy.pitch, 300);
  // The typeface is padded with spaces to 16 characters.
  EXPECT_EQ(copy.Typeface(), "Ab" + std::string(14, ' '));
  EXPECT_EQ(copy.style, 0xFC08);
}

TEST(PCLTFields, ChecksEachFieldBeforeStoring) {
  struct TCase {
    const char* Label;
    std::function<void(TPCLTFields&)> Edit;
  };
  // Each edit goes one step past its field's range or breaks its character rule.
  const TCase refused[] = {
      {"vendor 128", [](TPCLTFields& F) { F.VendorCode = 128; }},
      {"unique 2^24", [](TPCLTFields& F) { F.UniqueNumber = 16777216; }},
      {"pitch 65536", [](TPCLTFields& F) { F.Pitch = 65536; }},
      {"family 4096", [](TPCLTFields& F) { F.FamilyCode = 4096; }},
      {"number 2048", [](TPCLTFields& F) { F.SymbolNumber = 2048; }},
      {"id 32", [](TPCLTFields& F) { F.SymbolID = 32; }},
      {"stroke -129", [](TPCLTFields& F) { F.StrokeWeight = -129; }},
      {"serif 256", [](TPCLTFields& F) { F.SerifStyle = 256; }},
      {"complement 15 digits", [](TPCLTFields& F) { F.CharacterComplement = "FFFFFFFFFFFFFFF"; }},
      {"complement not hex", [](TPCLTFields& F) { F.CharacterComplement = "FFFFFFFFFFFFFFFG"; }},
      {"typeface 17", [](TPCLTFields& F) { F.Typeface = std::string(17, 'a'); }},
      {"typeface control", [](TPCLTFields& F) { F.Typeface = "a\tb"; }},
      {"filename 7", [](TPCLTFields& F) { F.FileName = "abcdefg"; }},
      {"filename non-ASCII", [](TPCLTFields& F) { F.FileName = "\xc3\xa9"; }},
  };
  const TTablePCLT t;
  const TPCLTFields f = SplitPCLT(t);
  for (const TCase& c : refused) {
    TPCLTFields edited = f;
    c.Edit(edited);
    EXPECT_NE(CheckPCLTFields(edited), "") << c.Label;
    TTablePCLT copy;
    EXPECT_THROW(StorePCLTFields(edited, f, copy), ERangeError) << c.Label;
    // A refused store throws before writing anything, so the copy still matches a default table.
    EXPECT_EQ(TableBytes(copy), TableBytes(t)) << c.Label << ": nothing stored";
  }
  TPCLTFields edge = f;
  // The limits of each range are accepted, and the complement takes 16 hex digits in either case.
  edge.StrokeWeight = -128, edge.WidthType = 127, edge.SerifStyle = 255, edge.UniqueNumber = 16777215;
  edge.CharacterComplement = "0123456789abcdef";
  EXPECT_EQ(CheckPCLTFields(edge), "");
}

// ---------------------------------------------------------------------------
// Font tables and font information, on a real font

TEST(FontTableRows, RawTablesApartAndHintingMarked) {
  TTrueTypeFontManager m;
  tsytest::LoadManagerFont(m);
  TFontTableRows rows = FontTableRows(m.Font(), m.HasGlyphInstructions());
  ASSERT_TRUE(m.HasGlyphInstructions());
  EXPECT_TRUE(rows.HasHinting);
  auto find = [](const std::vector<TFontTableRow>& Rows, const std::string& Tag) -> const TFontTableRow* {
    for (const TFontTableRow& r : Rows)
      if (r.Tag == Tag) return &r;
    return nullptr;
  };
  ASSERT_TRUE(find(rows.Supported, "glyf"));
  // glyf and fpgm carry the hinting mark " *" after their description.
  EXPECT_EQ(find(rows.Supported, "glyf")->Description, TableDescription("glyf") + " *");
  ASSERT_TRUE(find(rows.Supported, "fpgm"));
  EXPECT_EQ(find(rows.Supported, "fpgm")->Description, TableDescription("fpgm") + " *");
  EXPECT_EQ(find(rows.Supported, "cmap")->Description, TableDescription("cmap"));
  // The supported and unsupported rows together number as many as the font's tables.
  EXPECT_EQ(rows.Supported.size() + rows.Unsupported.size(), m.Font().TableCount());
  for (const TFontTableRow& r : rows.Unsupported)
    EXPECT_TRUE(dynamic_cast<const TTableUnknown*>(m.Font().FindTable(r.Tag))) << r.Tag;
  // Drops the cvt, fpgm and prep rows and takes the mark off glyf.
  RemoveHintingRows(rows.Supported);
  EXPECT_FALSE(find(rows.Supported, "fpgm"));
  EXPECT_FALSE(find(rows.Supported, "cvt "));
  EXPECT_FALSE(find(rows.Supported, "prep"));
  EXPECT_EQ(find(rows.Supported, "glyf")->Description, TableDescription("glyf"));

  // Instructions alone, without any hinting table, are still something to remove.
  for (const char* tag : {"cvt ", "fpgm", "prep"}) m.Font().RemoveTable(tag);
  // With the hinting tables gone, the glyphs still carry instructions, so hinting is still
  // reported.
  EXPECT_TRUE(FontTableRows(m.Font(), m.HasGlyphInstructions()).HasHinting);
}

TEST(FontInformation, RowsFollowAnEditBeforeAnySave) {
  TTrueTypeFontManager m;
  tsytest::LoadManagerFont(m);
  tsytest::TScriptedEditor editor;
  const int g = int(m.Font().Cmap()->UnicodeGlyph('H'));
  ASSERT_GT(g, 0);
  // A point far beyond the old box: the head maxima must follow at once.
  auto& simple = dynamic_cast<TOutlineSimple&>(*m.Font().Outlines.Items(size_t(g)));
  simple.Contours[0].Points[0].X = 9000;
  simple.Contours[0].Points[0].Y = 7000;
  // The point is changed directly, without a command, so the head maxima must be computed when the
  // dialog is shown.
  simple.UpdateBounds();
  const size_t levels = m.History().UndoCaptions().size();
  m.ShowFontInformation(editor);
  EXPECT_EQ(editor.InformationShown, 1);
  // Showing the dialog adds no undo level.
  EXPECT_EQ(m.History().UndoCaptions().size(), levels) << "showing records nothing";
  const std::vector<TFontInformationRow> rows = FontInformationRows(m.Font());
  ASSERT_EQ(rows.size(), 24u);
  EXPECT_EQ(rows[0].Name, "NumGlyphs");
  EXPECT_EQ(rows[0].Value, std::to_string(m.Font().GlyphCount()));
  EXPECT_EQ(rows[16].Name, "X Maximum for all glyph bounding boxes");
  // Rows 16 and 17 are the x and y maxima, and they already show the moved point.
  EXPECT_EQ(rows[16].Value, "9000");
  EXPECT_EQ(rows[17].Value, "7000");
  EXPECT_EQ(rows[23].Name, "LastCharIndex");
}

TEST(FontInformation, ARangeErrorIsShownWithTheKnownValues) {
  TTrueTypeFontManager m;
  tsytest::LoadManagerFont(m);
  const int g = int(m.Font().Cmap()->UnicodeGlyph('H'));
  auto& simple = dynamic_cast<TOutlineSimple&>(*m.Font().Outlines.Items(size_t(g)));
  // 40000 does not fit a signed 16-bit bounding box value.
  simple.Contours[0].Points[0].X = 40000;  // beyond a 16-bit box
  simple.UpdateBounds();
  // Returns the error text, or an empty string when all values fit.
  const std::string error = m.UpdateSummaryValues();
  ASSERT_NE(error, "");
  const std::vector<TFontInformationRow> rows = FontInformationRows(m.Font(), error);
  // The error row is put first, so there are 25 rows and the others move down by one.
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0].Name, "Error");
  EXPECT_EQ(rows[0].Value, error);
  EXPECT_EQ(rows[1].Value, std::to_string(m.Font().GlyphCount()));
}

// tsytool shows the same rows for the same font.
TEST(FontInformation, ToolPrintsTheDialogRows) {
  TTrueTypeFontManager m;
  tsytest::LoadManagerFont(m);
  const std::string error = m.UpdateSummaryValues();
  ASSERT_EQ(error, "");
  std::string expected;
  for (const TFontInformationRow& row : FontInformationRows(m.Font())) expected += row.Name + ": " + row.Value + "\n";
  // Stderr is merged into the output, so any message from the tool makes the comparison fail.
  const std::string command = std::string(TSY_TOOL_PATH) + " properties " + tsytest::kManagerFont + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string output;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << output;
  EXPECT_EQ(output, expected);
}

}  // namespace
}  // namespace tsy

namespace tsy {
namespace {

// ---------------------------------------------------------------------------
// Find

TEST(GlyphFinder, NameSearchVisitsEveryHitThenReportsTheEnd) {
  TTrueTypeFontManager m;
  tsytest::LoadManagerFont(m);
  const TTrueTypeFont& font = m.Font();
  TGlyphFinder finder;
  std::vector<int> hits;
  // The guard ends the loop should the finder never return -1.
  for (int guard = 0; guard < 5000; ++guard) {
    const int g = finder.FindByName(font, "a", false, false);
    if (g < 0) break;
    hits.push_back(g);
  }
  ASSERT_FALSE(hits.empty());
  EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end()));
  // Reaching the end sets the search start back to 0.
  EXPECT_EQ(finder.SearchStart(), 0) << "the end resets the start";
  size_t expected = 0;
  for (size_t g = 0; g < font.GlyphCount(); ++g) {
    std::string name = font.Post()->GetName(g);
    // Names are lowercased before counting, so the search above is expected to ignore case.
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (name.find('a') != std::string::npos) ++expected;
  }
  EXPECT_EQ(hits.size(), expected);
  // A hit on the last glyph must not wrap into a search that never ends.
  const std::string last = font.Post()->GetName(font.GlyphCount() - 1);
  EXPECT_EQ(finder.FindByName(font, last, true, true), int(font.GlyphCount() - 1));
  // After a hit on the last glyph the next search returns -1 rather than starting again at glyph
  // 0.
  EXPECT_EQ(finder.FindByName(font, last, true, true), -1);
}

TEST(GlyphFinder, CodeSearchHitsOnceAndGoToClamps) {
  TTrueTypeFontManager m;
  tsytest::LoadManagerFont(m);
  const TTrueTypeFont& font = m.Font();
  TGlyphFinder finder;
  const int a = font.Cmap()->UnicodeGlyph('A');
  EXPECT_EQ(finder.FindByCode(font, {3, 1}, 'A'), a);
  // Each hit moves the start past the glyph it found.
  EXPECT_EQ(finder.FindByCode(font, {3, 1}, 'A'), -1) << "the start lies past the glyph now";
  EXPECT_EQ(finder.FindByCode(font, {3, 1}, 'A'), a) << "and began again at 0";
  // A pair with no subtable in the font finds nothing.
  EXPECT_EQ(finder.FindByCode(font, {7, 7}, 'A'), -1);
  EXPECT_EQ(finder.GoTo(font, 5), 5);
  // Go To clamps the glyph to the last one, but the search start keeps the 65535 it was given.
  EXPECT_EQ(finder.GoTo(font, 65535), int(font.GlyphCount()) - 1);
  EXPECT_EQ(finder.SearchStart(), 65535);
  EXPECT_EQ(finder.FindByCode(font, {3, 1}, 'A'), -1);
  // 70000 is beyond the 16-bit range and throws.
  EXPECT_THROW(finder.GoTo(font, 70000), ERangeError);
  // After Go To 65535 the next code search starts past every glyph.
  finder.GoTo(font, 65535);
  EXPECT_EQ(finder.FindByName(font, "A", true, true), -1);
}

}  // namespace
}  // namespace tsy

// The mapping edits of the character mapping dialog: what each format and
// platform refuses, the pending subtable of a pair that has none, format
// changes, the UCS-4 copy and the glyph-to-codes index.
#include "document/charactermappings.h"

#include <gtest/gtest.h>

#include "fontfile/stream.h"

namespace tsy {
namespace {

using TStatus = TCharacterMappingEditor::TAddStatus;

TCmapEncodingSubTable* Add(TTableCmap& Cmap, uint16_t Platform, uint16_t Encoding, uint16_t Format,
                           std::initializer_list<std::pair<uint32_t, uint16_t>> Mappings) {
  TCmapEncodingSubTable* t = Cmap.SubTables.Insert(Platform, Encoding);
  t->Format = Format;
  for (auto [c, g] : Mappings) t->AddMapping(g, c);
  return t;
}

std::vector<uint8_t> Bytes(const TTableCmap& Cmap) {
  TMemoryStream m;
  Cmap.SaveToStream(m);
  return m.Bytes();
}

TEST(CharacterMappingEditor, RefusesWhatTheFormatOrPlatformCannotHold) {
  struct TCase {
    uint16_t Platform, Encoding, Format;
    uint16_t Glyph;
    int64_t Code;
    TStatus Expected;
    const char* MessageStart;
  };
  const TCase cases[] = {
      {3, 1, 4, 5, -1, TStatus::Ignored, ""},
      {3, 1, 4, 5, 0x42, TStatus::Ok, ""},
      {3, 1, 4, 5, 0xFFFE, TStatus::Ok, ""},
      {3, 1, 4, 5, 0xFFFF, TStatus::Refused, "This encoding format can not map the character value 65535"},
      {3, 1, 2, 5, 0xFFFF, TStatus::Refused, "This encoding format can not map the character value 65535"},
      {3, 1, 6, 5, 0x7000, TStatus::Ok, ""},  // 0xFFFF itself would make the array too long here
      {3, 1, 4, 5, 0x10000, TStatus::Refused, "This encoding format can only handle character values up to 65535."},
      {3, 1, 6, 5, 0x10000, TStatus::Refused, "This encoding format can only handle character values up to 65535."},
      {3, 10, 12, 5, 0x10FFFF, TStatus::Ok, ""},
      {3, 10, 12, 5, 0x110000, TStatus::Refused, "Character values above 1114111"},
      {3, 10, 12, 5, 0xD800, TStatus::Refused, "Character values from 55296 to 57343"},
      {3, 1, 4, 5, 0xDFFF, TStatus::Refused, "Character values from 55296 to 57343"},
      {0, 3, 4, 5, 0xDC00, TStatus::Refused, "Character values from 55296 to 57343"},
      {3, 0, 4, 5, 0xD800, TStatus::Ok, ""},  // a symbol subtable is not Unicode
      {1, 0, 0, 255, 0x42, TStatus::Ok, ""},
      {1, 0, 0, 256, 0x42, TStatus::Refused, "The \"Byte encoding table\" mappings can not be assigned"},
      {1, 0, 0, 5, 256, TStatus::Refused, "The \"Byte encoding table\" can only handle character values up to 255."},
      {1, 0, 6, 5, 0x41, TStatus::AlreadyThisGlyph, "Character already mapped to this glyph."},
      {1, 0, 6, 5, 0x43, TStatus::MappedElsewhere, "Character already mapped to glyph 7.\nDo you want"},
  };
  for (const TCase& c : cases) {
    TTableCmap cmap;
    Add(cmap, c.Platform, c.Encoding, c.Format, {{0x41, 5}, {0x43, 7}});
    TCharacterMappingEditor e(cmap);
    e.SelectSubtable(c.Platform, c.Encoding);
    const auto check = e.CheckAdd(c.Glyph, c.Code);
    SCOPED_TRACE(testing::Message() << c.Platform << "," << c.Encoding << " format " << c.Format << " code " << c.Code);
    EXPECT_EQ(check.Status, c.Expected);
    EXPECT_EQ(check.Message.rfind(c.MessageStart, 0), 0u) << check.Message;
    // A refused code never reaches the table, even when added anyway.
    const std::vector<uint8_t> before = Bytes(cmap);
    const auto added = e.Add(c.Glyph, c.Code < 0 ? 0 : uint32_t(c.Code));
    if (c.Expected == TStatus::Ok || c.Expected == TStatus::MappedElsewhere) {
      EXPECT_EQ(added.Status, TStatus::Ok);
      EXPECT_EQ(cmap.FindSubTable(c.Platform, c.Encoding)->GlyphOf(uint32_t(c.Code)), c.Glyph);
    } else if (c.Code >= 0) {
      EXPECT_EQ(Bytes(cmap), before);
    }
  }
}

// FreeType and HarfBuzz read (3, 10) when there is one, older programs
// (3, 1) or platform 0: an edit of one reaches every Unicode subtable that
// can hold the code, unless the user keeps it to the shown one.
TEST(CharacterMappingEditor, EditReachesEveryUnicodeSubtableThatCanHoldIt) {
  TTableCmap cmap;
  Add(cmap, 0, 3, 4, {{0x41, 3}});
  Add(cmap, 1, 0, 0, {{0x41, 3}});
  Add(cmap, 3, 1, 4, {{0x41, 3}, {0xE000, 9}});
  Add(cmap, 3, 10, 12, {{0x41, 3}, {0xE000, 9}, {0x1F600, 7}});
  TCharacterMappingEditor e(cmap);
  e.SelectSubtable(3, 1);
  const std::vector<std::pair<uint16_t, uint16_t>> others = {{0, 3}, {3, 10}};
  EXPECT_EQ(e.OtherUnicodeSubtables(), others);
  // Moved from glyph 9 to glyph 4 in all three; the Macintosh one is not Unicode.
  EXPECT_EQ(e.Add(4, 0xE000).Status, TStatus::Ok);
  for (auto [p, enc] : {std::pair<uint16_t, uint16_t>{3, 1}, {3, 10}, {0, 3}}) {
    SCOPED_TRACE(p * 100 + enc);
    EXPECT_EQ(cmap.FindSubTable(p, enc)->GlyphOf(0xE000), 4);
  }
  EXPECT_EQ(cmap.FindSubTable(1, 0)->Mappings.Count(), 1u);
  // From (3, 10): a code beyond 0xFFFF stays where a 16-bit format cannot hold it.
  e.SelectSubtable(3, 10);
  EXPECT_EQ(e.Add(5, 0x1F601).Status, TStatus::Ok);
  EXPECT_EQ(cmap.FindSubTable(3, 1)->GlyphOf(0x1F601), -1);
  EXPECT_EQ(cmap.FindSubTable(3, 10)->GlyphOf(0x1F601), 5);
  e.Delete(3, 0x41);
  for (auto [p, enc] : {std::pair<uint16_t, uint16_t>{3, 1}, {3, 10}, {0, 3}})
    EXPECT_EQ(cmap.FindSubTable(p, enc)->GlyphOf(0x41), -1);
  // Kept to one: the others stay as they are.
  e.SetSameInOtherUnicodeSubtables(false);
  e.SelectSubtable(3, 1);
  EXPECT_EQ(e.Add(6, 0x42).Status, TStatus::Ok);
  EXPECT_EQ(cmap.FindSubTable(3, 10)->GlyphOf(0x42), -1);
  EXPECT_EQ(cmap.FindSubTable(0, 3)->GlyphOf(0x42), -1);
  // A Macintosh subtable has no Unicode siblings.
  e.SelectSubtable(1, 0);
  EXPECT_TRUE(e.OtherUnicodeSubtables().empty());
}

TEST(CharacterMappingEditor, HexadecimalGlyphInQuestion) {
  TTableCmap cmap;
  Add(cmap, 3, 1, 4, {{0x41, 0x1234}});
  TCharacterMappingEditor e(cmap);
  e.SetHexadecimal(true);
  e.SelectSubtable(3, 1);
  EXPECT_EQ(e.CheckAdd(1, 0x41).Message, "Character already mapped to glyph $1234.\nDo you want to overrule this mapping?");
}

TEST(CharacterMappingEditor, OverrulingMovesTheCharacter) {
  TTableCmap cmap;
  Add(cmap, 3, 1, 4, {{0x41, 5}, {0x42, 5}});
  TCharacterMappingEditor e(cmap);
  e.SelectSubtable(3, 1);
  ASSERT_EQ(e.Add(9, 0x41).Status, TStatus::Ok);
  EXPECT_EQ(cmap.FindSubTable(3, 1)->Mappings.Count(), 2u);
  EXPECT_EQ(e.CodesOfGlyph(9), (std::vector<uint32_t>{0x41}));
  EXPECT_EQ(e.CodesOfGlyph(5), (std::vector<uint32_t>{0x42}));
  e.Delete(5, 0x42);
  EXPECT_TRUE(e.CodesOfGlyph(5).empty());
  EXPECT_EQ(cmap.FindSubTable(3, 1)->Mappings.Count(), 1u);
}

TEST(CharacterMappingEditor, PairWithoutSubtableIsCreatedByTheFirstEditOnly) {
  TTableCmap cmap;
  Add(cmap, 3, 1, 4, {{0x41, 5}});
  const std::vector<uint8_t> before = Bytes(cmap);
  TCharacterMappingEditor e(cmap);
  e.SelectSubtable(1, 0);
  ASSERT_TRUE(e.IsPending());
  EXPECT_EQ(e.Subtable()->Format, 0);
  EXPECT_EQ(e.CodesOfGlyph(0).size(), 256u);  // what a new Macintosh subtable maps
  EXPECT_TRUE(e.UsesMacCharacterSet());
  e.SelectSubtable(3, 10);
  EXPECT_EQ(e.Subtable()->Format, 12);
  e.SelectSubtable(3, 1);
  EXPECT_EQ(Bytes(cmap), before) << "browsing added a subtable";

  e.SelectSubtable(3, 10);
  ASSERT_EQ(e.Add(7, 0x1F600).Status, TStatus::Ok);
  EXPECT_FALSE(e.IsPending());
  ASSERT_NE(cmap.FindSubTable(3, 10), nullptr);
  EXPECT_EQ(cmap.FindSubTable(3, 10)->Format, 12);
  EXPECT_EQ(cmap.FindSubTable(3, 10)->GlyphOf(0x1F600), 7);
}

TEST(CharacterMappingEditor, RawSubtableIsReadOnly) {
  TTableCmap cmap;
  TCmapEncodingSubTable* t = Add(cmap, 0, 5, 14, {});
  t->RawData = {0, 14, 0, 0, 0, 10, 0, 0, 0, 0};
  Add(cmap, 3, 1, 4, {{0x41, 5}});
  Add(cmap, 3, 10, 12, {});
  const std::vector<uint8_t> before = Bytes(cmap);
  TCharacterMappingEditor e(cmap);
  e.SelectSubtable(0, 5);
  EXPECT_TRUE(e.IsReadOnly());
  EXPECT_EQ(e.CheckAdd(3, 0x41).Status, TStatus::Refused);
  EXPECT_EQ(e.Add(3, 0x41).Status, TStatus::Refused);
  EXPECT_FALSE(e.PlanFormatChange(4).Possible);
  EXPECT_FALSE(e.ChangeFormat(4));
  e.Delete(3, 0x41);
  EXPECT_EQ(Bytes(cmap), before);
  EXPECT_TRUE(e.CanCopyToUcs4());
  cmap.FindSubTable(3, 10)->RawData = {1};
  EXPECT_FALSE(e.CanCopyToUcs4());
}

TEST(CharacterMappingEditor, FormatChangeRemovesOnlyWhatTheNewFormatCannotHold) {
  struct TCase {
    uint16_t From, To;
    bool Possible;
    size_t Removed;
    std::vector<uint32_t> Kept;  // of glyph 300 and glyph 3
  };
  const TCase cases[] = {
      {12, 4, true, 2, {0x41, 0x100, 0xFFFE}},
      {12, 2, true, 2, {0x41, 0x100, 0xFFFE}},
      // 0x41 to 0xFFFF would be one array of 65,471 glyphs: it does not fit.
      {12, 6, false, 1, {0x41, 0x100, 0xFFFE, 0xFFFF, 0x1F600}},
      {12, 0, true, 5, {0x41}},
      {12, 12, true, 0, {0x41, 0x100, 0xFFFE, 0xFFFF, 0x1F600}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.From << " -> " << c.To);
    TTableCmap cmap;
    // 0x42 to glyph 300: no byte can hold that glyph.
    Add(cmap, 3, 10, c.From, {{0x41, 3}, {0x42, 300}, {0x100, 3}, {0xFFFE, 3}, {0xFFFF, 3}, {0x1F600, 3}});
    TCharacterMappingEditor e(cmap);
    e.SelectSubtable(3, 10);
    const auto plan = e.PlanFormatChange(c.To);
    EXPECT_EQ(plan.Possible, c.Possible);
    EXPECT_EQ(plan.Removed, c.Removed);
    EXPECT_EQ(plan.Message.empty(), c.Possible && c.Removed == 0);
    EXPECT_EQ(e.ChangeFormat(c.To), c.Possible);
    EXPECT_EQ(e.Subtable()->Format, c.Possible ? c.To : c.From);
    std::vector<uint32_t> kept = e.CodesOfGlyph(3);
    EXPECT_EQ(kept, c.Kept);
    // What is left can be saved in the new format.
    EXPECT_NO_THROW(Bytes(cmap));
  }
}

TEST(CharacterMappingEditor, SubtableBeyondSixteenBitLengthIsRefused) {
  TTableCmap cmap;
  // Format 6 spans from the lowest to the highest code: 0x20 and 0x9000 need
  // an array of 36,833 entries, more than 65,535 bytes.
  Add(cmap, 3, 1, 6, {{0x20, 1}});
  TCharacterMappingEditor e(cmap);
  e.SelectSubtable(3, 1);
  const std::vector<uint8_t> before = Bytes(cmap);
  const auto r = e.Add(2, 0x9000);
  EXPECT_EQ(r.Status, TStatus::Refused);
  EXPECT_NE(r.Message.find("65535 bytes"), std::string::npos);
  EXPECT_EQ(Bytes(cmap), before);
  EXPECT_EQ(e.Add(2, 0x7000).Status, TStatus::Ok);

  // Format 4 of 20,000 unrelated glyphs at every other code: too many segments.
  TTableCmap wide;
  TCmapEncodingSubTable* t = Add(wide, 3, 10, 12, {});
  for (uint32_t k = 0; k < 20000; ++k) t->AddMapping(uint16_t((k * 7919) % 30000 + 1), 2 * k + 0x20);
  TCharacterMappingEditor w(wide);
  w.SelectSubtable(3, 10);
  const auto plan = w.PlanFormatChange(4);
  EXPECT_FALSE(plan.Possible);
  EXPECT_FALSE(w.ChangeFormat(4));
  EXPECT_EQ(wide.FindSubTable(3, 10)->Format, 12);
}

TEST(CharacterMappingEditor, Ucs4CopyReplacesOnlyTheBmpPart) {
  TTableCmap cmap;
  Add(cmap, 3, 1, 4, {{0x41, 5}, {0x2603, 9}, {0x42, 6}, {0x41, 8}});  // 0x41 twice: the last one counts
  Add(cmap, 3, 10, 12, {{0x20, 1}, {0x1F600, 7}, {0x42, 2}, {0x10FFFD, 4}});
  TCharacterMappingEditor e(cmap);
  ASSERT_TRUE(e.CanCopyToUcs4());
  e.CopyToUcs4();
  const TCmapEncodingSubTable& u = *cmap.FindSubTable(3, 10);
  const TCmapEncodingSubTable& b = *cmap.FindSubTable(3, 1);
  EXPECT_EQ(u.GlyphOf(0x20), -1);
  EXPECT_EQ(u.GlyphOf(0x1F600), 7);
  EXPECT_EQ(u.GlyphOf(0x10FFFD), 4);
  for (uint32_t c : {0x41u, 0x42u, 0x2603u}) EXPECT_EQ(u.GlyphOf(c), b.GlyphOf(c)) << c;
  EXPECT_EQ(u.Mappings.Count(), 6u);

  TTableCmap only;
  Add(only, 3, 1, 4, {{0x41, 5}});
  EXPECT_FALSE(TCharacterMappingEditor(only).CanCopyToUcs4());
}

}  // namespace
}  // namespace tsy

// GPOS kerning read and edited: explicit pairs placed first win over class
// values, deleting them brings the class value back, the shaping follows,
// undo gives back the bytes; Extension lookups, overflowing offsets and bad
// values. Whole-file checks (hb-shape, OTS, fontTools) are
// tests/cli/gpos_kern_check.sh's.
#include "kerning/gposkerning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "document/fontmanager.h"
#include "fontfile/fontexception.h"
#include "fontfile/tables/cmap.h"
#include "shaping/shapingfont.h"
#include "support/fontbuilder.h"

namespace tsy {
namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

uint16_t G(const TTrueTypeFont& F, char32_t C) { return uint16_t(F.Cmap()->UnicodeGlyph(C)); }

TEST(GposKerning, DejaVuClassPairsAndAnExceptionPlacedFirst) {
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << kDejaVu;
  TTrueTypeFontManager m;
  m.Font().LoadFromFile(kDejaVu);
  const TTrueTypeFont& f = m.Font();
  const std::vector<uint8_t> saved = GposBytes(f);
  const auto before = ReadGposKerning(f);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->ExceptionSubtables(), 0u);
  // Latin kerns through lookups 14 and 15, every other script through 15
  // alone: both are the first kern lookup of some system.
  EXPECT_EQ(before->EditedLookups(), (std::vector<uint16_t>{14, 15}));
  ASSERT_FALSE(before->Lookups[0].Subtables.empty());
  EXPECT_EQ(before->Lookups[0].Subtables[0].Format, 2);
  int16_t v = 0;
  // hb-shape on the file: A advances 1270 before V, its advance being 1401.
  ASSERT_TRUE(before->PairValue(G(f, U'A'), G(f, U'V'), v));
  EXPECT_EQ(v, 1270 - 1401);
  // A is alone in its first class (fontTools: class 2 of lookup 14).
  const TGposPairSubtable& classes = before->Lookups[0].Subtables[0];
  const uint16_t classA = classes.Class1.at(G(f, U'A'));
  EXPECT_EQ(classA, 2);
  EXPECT_EQ(classes.ClassMembers(true, classA), std::vector<uint16_t>{G(f, U'A')});

  TShapingFont s(f);
  ASSERT_TRUE(m.EditGposKerningPairs({{G(f, U'A'), G(f, U'V'), -150}}));
  EXPECT_EQ(s.ShapeUtf8("AV", {}).Glyphs.at(0).XAdvance, 1401 - 150);
  // Á shares A's class and keeps the class value.
  EXPECT_EQ(s.ShapeUtf8("\u00C1V", {}).Glyphs.at(0).XAdvance, 1270);
  // Text set as Greek applies lookup 15 alone and gets the same value.
  TShapeOptions greek;
  greek.Script = "Grek";
  EXPECT_EQ(s.ShapeUtf8("AV", greek).Glyphs.at(0).XAdvance, 1401 - 150);
  const auto after = ReadGposKerning(f);
  ASSERT_TRUE(after);
  // Lookup 15 carries the value, lookup 14 holds 0 over its class value.
  EXPECT_EQ(after->ExceptionSubtables(), 2u);
  EXPECT_TRUE(after->IsException(G(f, U'A'), G(f, U'V')));
  ASSERT_TRUE(after->PairValue(G(f, U'A'), G(f, U'V'), v));
  EXPECT_EQ(v, -150);
  EXPECT_EQ(after->EditedLookups(), before->EditedLookups());
  EXPECT_EQ(m.History().UndoList().size(), 1u);

  // The same value again records nothing.
  EXPECT_FALSE(m.EditGposKerningPairs({{G(f, U'A'), G(f, U'V'), -150}}));
  // Deleting the exception brings the class value back.
  ASSERT_TRUE(m.EditGposKerningPairs({{G(f, U'A'), G(f, U'V'), std::nullopt}}));
  EXPECT_EQ(s.ShapeUtf8("AV", {}).Glyphs.at(0).XAdvance, 1270);
  EXPECT_EQ(ReadGposKerning(f)->ExceptionSubtables(), 0u);
  EXPECT_FALSE(m.EditGposKerningPairs({{G(f, U'A'), G(f, U'V'), std::nullopt}}));

  m.Undo(2);
  EXPECT_EQ(GposBytes(f), saved);
  EXPECT_EQ(s.ShapeUtf8("AV", {}).Glyphs.at(0).XAdvance, 1270);
}

// DejaVu kerns Greek and Cyrillic text through lookup 15 only. A pair of
// those scripts reaches their text, Latin text keeps its kerning, and a
// lookup that never positioned the pair gets no explicit pair.
TEST(GposKerning, DejaVuGreekAndCyrillicPairsReachTheirText) {
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << kDejaVu;
  TTrueTypeFontManager m;
  m.Font().LoadFromFile(kDejaVu);
  const TTrueTypeFont& f = m.Font();
  TShapingFont s(f);
  struct TCase {
    const char* Text;
    char32_t Left, Right;
    int Advance;  // hb-shape: the left glyph's advance, unkerned
  };
  const TCase cases[] = {{"\u03A4\u0391", U'\u03A4', U'\u0391', 1251}, {"\u0413\u0410", U'\u0413', U'\u0410', 1249}};
  std::vector<TGposPairEdit> edits;
  for (const TCase& c : cases) {
    ASSERT_EQ(s.ShapeUtf8(c.Text, {}).Glyphs.at(0).XAdvance, c.Advance) << c.Text;
    edits.push_back({G(f, c.Left), G(f, c.Right), -150});
  }
  ASSERT_TRUE(m.EditGposKerningPairs(edits));
  for (const TCase& c : cases) EXPECT_EQ(s.ShapeUtf8(c.Text, {}).Glyphs.at(0).XAdvance, c.Advance - 150) << c.Text;
  EXPECT_EQ(s.ShapeUtf8("AV", {}).Glyphs.at(0).XAdvance, 1270);
  const auto k = ReadGposKerning(f);
  ASSERT_TRUE(k);
  for (const TCase& c : cases) {
    int16_t v = 0;
    ASSERT_TRUE(k->PairValue(G(f, c.Left), G(f, c.Right), v));
    EXPECT_EQ(v, -150);
    int own = 0;
    EXPECT_FALSE(k->Lookups[0].PairValue(G(f, c.Left), G(f, c.Right), own)) << "lookup 14 got a pair it never had";
  }
}

// Two language systems whose edited lookups overlap so that no one value
// per lookup serves both are refused with a message, the table unchanged.
// DFLT applies lookup 0, grek lookup 1, latn both; each lookup holds glyph 5
// before glyph 7 as one explicit pair (-10 and -20).
std::vector<uint8_t> OverlappingSystemsGpos() {
  using namespace tsytest;
  Bytes b;
  Put16(b, 1), Put16(b, 0), Put16(b, 10), Put16(b, 68), Put16(b, 94);  // 0: header
  Put16(b, 3);                                                         // 10: script list
  PutTag(b, "DFLT"), Put16(b, 20), PutTag(b, "grek"), Put16(b, 32), PutTag(b, "latn"), Put16(b, 44);
  Put16(b, 4), Put16(b, 0), Put16(b, 0), Put16(b, 0xFFFF), Put16(b, 1), Put16(b, 0);  // 30: DFLT: feature 0
  Put16(b, 4), Put16(b, 0), Put16(b, 0), Put16(b, 0xFFFF), Put16(b, 1), Put16(b, 1);  // 42: grek: feature 1
  Put16(b, 4), Put16(b, 0), Put16(b, 0), Put16(b, 0xFFFF), Put16(b, 2), Put16(b, 0), Put16(b, 1);  // 54: latn
  Put16(b, 2), PutTag(b, "kern"), Put16(b, 14), PutTag(b, "kern"), Put16(b, 20);  // 68: feature list
  Put16(b, 0), Put16(b, 1), Put16(b, 0), Put16(b, 0), Put16(b, 1), Put16(b, 1);   // 82: lookups 0 and 1
  Put16(b, 2), Put16(b, 6), Put16(b, 38);                                         // 94: lookup list
  for (int16_t value : {-10, -20}) {
    Put16(b, 2), Put16(b, 0), Put16(b, 1), Put16(b, 8);                              // lookup: one subtable
    Put16(b, 1), Put16(b, 12), Put16(b, 4), Put16(b, 0), Put16(b, 1), Put16(b, 18);  // PairPos format 1
    Put16(b, 1), Put16(b, 1), Put16(b, 5);                                           // coverage {5}
    Put16(b, 1), Put16(b, 7), Put16(b, uint16_t(value));                             // pair set: 7
  }
  EXPECT_EQ(b.size(), 164u);
  return b;
}

TEST(GposKerning, SystemsThatCannotShareOneValueAreRefused) {
  const std::vector<uint8_t> gpos = OverlappingSystemsGpos();
  const auto k = ReadGposKerning(gpos);
  ASSERT_TRUE(k);
  EXPECT_EQ(k->EditedLookups(), (std::vector<uint16_t>{0, 1}));
  int16_t v = 0;
  // Latin, the system with the most lookups, adds both.
  ASSERT_TRUE(k->PairValue(5, 7, v));
  EXPECT_EQ(v, -30);
  try {
    EditGposKerning(gpos, {{5, 7, -50}});
    ADD_FAILURE() << "an edit no lookup values can serve went through";
  } catch (const FontException& e) {
    EXPECT_NE(std::string(e.what()).find("cannot be kerned by one value in every script"), std::string::npos);
  }
  // Deleting is always possible, and 0 needs nothing from either lookup.
  EXPECT_FALSE(ReadGposKerning(EditGposKerning(gpos, {{5, 7, std::nullopt}}))->PairValue(5, 7, v));
  const auto zero = ReadGposKerning(EditGposKerning(gpos, {{5, 7, 0}}));
  ASSERT_TRUE(zero->PairValue(5, 7, v));
  EXPECT_EQ(v, 0);
}

// The pairs the Kerning dialog lists are what HarfBuzz applies: a sample of
// listed pairs shapes with the listed value, pairs of the same left glyphs
// that are not listed shape with none; an explicit pair's class value is
// what deleting it brings back.
TEST(GposKerning, ListedPairsAreWhatHarfBuzzApplies) {
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << kDejaVu;
  TTrueTypeFontManager m;
  m.Font().LoadFromFile(kDejaVu);
  const TTrueTypeFont& f = m.Font();
  const auto k = ReadGposKerning(f);
  ASSERT_TRUE(k);
  const std::vector<std::pair<uint16_t, uint16_t>> pairs = k->ListPairs();
  ASSERT_GT(pairs.size(), 1000u);
  EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end()));
  EXPECT_TRUE(std::binary_search(pairs.begin(), pairs.end(), std::make_pair(G(f, U'A'), G(f, U'V'))));
  TShapingFont s(f);
  // The x advance change HarfBuzz gives the pair; nullopt when a glyph has
  // no BMP character to shape it by.
  const auto kerned = [&](uint16_t L, uint16_t R) -> std::optional<int> {
    const int64_t l = f.Cmap()->SubTables.UnicodeCharOfGlyph(L), r = f.Cmap()->SubTables.UnicodeCharOfGlyph(R);
    if (l <= 0x20 || r <= 0x20 || l > 0xFFFF || r > 0xFFFF) return std::nullopt;
    const std::u32string text{char32_t(l), char32_t(r)};
    TShapeOptions plain;
    plain.Features = "-kern";
    const TShapeResult with = s.ShapeUtf32(text, {}), without = s.ShapeUtf32(text, plain);
    if (with.Glyphs.size() != 2 || with.Glyphs[0].Glyph != L || with.Glyphs[1].Glyph != R) return std::nullopt;
    return with.Glyphs[0].XAdvance - without.Glyphs[0].XAdvance;
  };
  int listed = 0, unlisted = 0;
  for (size_t i = 0; i < pairs.size(); i += 37) {
    const auto [l, r] = pairs[i];
    int16_t v = 0;
    ASSERT_TRUE(k->PairValue(l, r, v));
    if (const auto got = kerned(l, r)) {
      ++listed;
      EXPECT_EQ(*got, v) << l << " " << r;
    }
    // The same left glyph before a run of right glyphs not listed with it.
    for (uint16_t other = 1; other < 400; other += 13)
      if (!std::binary_search(pairs.begin(), pairs.end(), std::make_pair(l, other)))
        if (const auto none = kerned(l, other)) {
          ++unlisted;
          EXPECT_EQ(*none, 0) << l << " " << other;
        }
  }
  EXPECT_GT(listed, 50);
  EXPECT_GT(unlisted, 50);

  ASSERT_TRUE(m.EditGposKerningPairs({{G(f, U'A'), G(f, U'V'), -150}}));
  const auto after = ReadGposKerning(f);
  int16_t v = 0;
  ASSERT_TRUE(after->ClassValue(G(f, U'A'), G(f, U'V'), v));
  EXPECT_EQ(v, 1270 - 1401);
}

TEST(GposKerning, ValuesBeyondSixteenBitsAreRefused) {
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << kDejaVu;
  TTrueTypeFontManager m;
  m.Font().LoadFromFile(kDejaVu);
  const std::vector<uint8_t> saved = GposBytes(m.Font());
  for (int64_t bad : {int64_t(-32769), int64_t(32768), int64_t(1) << 40}) {
    EXPECT_THROW(m.EditGposKerningPairs({{1, 2, -5}, {3, 4, bad}}), ERangeError);
    EXPECT_THROW(m.EditKernTablePairs({{3, 4, bad}}), ERangeError);
  }
  EXPECT_EQ(GposBytes(m.Font()), saved);
  EXPECT_FALSE(m.History().CanUndo());
  // The limits themselves are values.
  EXPECT_TRUE(m.EditGposKerningPairs({{1, 2, -32768}, {3, 4, 32767}}));
}

// Thousands of explicit pairs outgrow the 16-bit offsets from the lookup
// list to the subtables: the lookup becomes an Extension lookup instead of
// the edit failing.
TEST(GposKerning, ManyPairsMoveIntoAnExtensionLookup) {
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << kDejaVu;
  TTrueTypeFont f;
  f.LoadFromFile(kDejaVu);
  std::vector<TGposPairEdit> edits;
  for (uint16_t l = 10; l < 210; ++l)
    for (uint16_t r = 10; r < 210; ++r) edits.push_back({l, r, int64_t(l) - int64_t(r)});
  const std::vector<uint8_t> edited = EditGposKerning(GposBytes(f), edits);
  EXPECT_GT(edited.size(), 65536u + GposBytes(f).size());
  const auto k = ReadGposKerning(edited);
  ASSERT_TRUE(k);
  EXPECT_GE(k->ExceptionSubtables(), 5u);  // 40,000 pairs in subtables of at most 8,000
  for (const TGposPairEdit& e : {edits.front(), edits[12345], edits.back()}) {
    int16_t v = 0;
    ASSERT_TRUE(k->PairValue(e.Left, e.Right, v));
    EXPECT_EQ(v, *e.Value);
  }
  // The lookup type read through the Extension subtables is still pair
  // positioning: the lookups found are the same.
  EXPECT_EQ(k->EditedLookups(), ReadGposKerning(GposBytes(f))->EditedLookups());
  // Editing the grown table again replaces the exception subtables, it
  // does not stack new ones in front.
  const auto again = ReadGposKerning(EditGposKerning(edited, {{10, 10, std::nullopt}}));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->ExceptionSubtables(), k->ExceptionSubtables());
  EXPECT_FALSE(again->IsException(10, 10));
}

// A small GPOS: one script (DFLT), feature 0 'kern' -> lookup 0, an
// Extension lookup whose subtable is PairPos format 2 with classes only:
// glyph 5 (class 1) before glyph 7 (class 1) moves by -40.
std::vector<uint8_t> ExtensionClassGpos() {
  using namespace tsytest;
  Bytes b;
  Put16(b, 1), Put16(b, 0);                            // 0: version 1.0
  Put16(b, 10), Put16(b, 30), Put16(b, 44);            // 4: script, feature, lookup lists
  Put16(b, 1), PutTag(b, "DFLT"), Put16(b, 8);         // 10: one script record
  Put16(b, 4), Put16(b, 0);                            // 18: script: default langsys at +4, no records
  Put16(b, 0), Put16(b, 0xFFFF), Put16(b, 1), Put16(b, 0);  // 22: langsys: feature 0
  Put16(b, 1), PutTag(b, "kern"), Put16(b, 8);         // 30: feature list
  Put16(b, 0), Put16(b, 1), Put16(b, 0);               // 38: feature: lookup 0
  Put16(b, 1), Put16(b, 4);                            // 44: lookup list
  Put16(b, 9), Put16(b, 0), Put16(b, 1), Put16(b, 8);  // 48: lookup type 9, one subtable at +8
  Put16(b, 1), Put16(b, 2), Put32(b, 8);               // 56: extension -> type 2 at +8
  // 64: PairPos format 2
  // coverage at +24, class definitions at +30 and +38, 2 x 2 classes
  Put16(b, 2), Put16(b, 24), Put16(b, 4), Put16(b, 0), Put16(b, 30), Put16(b, 38), Put16(b, 2), Put16(b, 2);
  Put16(b, 0), Put16(b, 0), Put16(b, 0), Put16(b, uint16_t(-40));  // 80: class matrix
  Put16(b, 1), Put16(b, 1), Put16(b, 5);               // 88: coverage {5}
  Put16(b, 1), Put16(b, 5), Put16(b, 1), Put16(b, 1);  // 94: classDef1: glyph 5 -> 1
  Put16(b, 1), Put16(b, 7), Put16(b, 1), Put16(b, 1);  // 102: classDef2: glyph 7 -> 1
  EXPECT_EQ(b.size(), 110u);
  return b;
}

TEST(GposKerning, ExtensionLookupWithClassPairsOnly) {
  const std::vector<uint8_t> gpos = ExtensionClassGpos();
  const auto k = ReadGposKerning(gpos);
  ASSERT_TRUE(k);
  EXPECT_EQ(k->EditedLookups(), std::vector<uint16_t>{0});
  int16_t v = 0;
  ASSERT_TRUE(k->PairValue(5, 7, v));
  EXPECT_EQ(v, -40);
  EXPECT_FALSE(k->PairValue(7, 5, v));

  const auto edited = ReadGposKerning(EditGposKerning(gpos, {{5, 7, -90}, {5, 9, 12}}));
  ASSERT_TRUE(edited);
  ASSERT_EQ(edited->Lookups.at(0).Subtables.size(), 2u);
  EXPECT_EQ(edited->ExceptionSubtables(), 1u);
  ASSERT_TRUE(edited->PairValue(5, 7, v));
  EXPECT_EQ(v, -90);
  ASSERT_TRUE(edited->PairValue(5, 9, v));
  EXPECT_EQ(v, 12);
  EXPECT_EQ(edited->Lookups[0].Subtables[1].Format, 2);

  // Truncated anywhere: a message, never a crash.
  for (size_t n = 0; n < gpos.size(); ++n) {
    const std::vector<uint8_t> cut(gpos.begin(), gpos.begin() + long(n));
    try {
      ReadGposKerning(cut);
      EditGposKerning(cut, {{5, 7, 1}});
    } catch (const FontException&) {
    }
  }
}

TEST(GposKerning, FontsWithoutGposKerning) {
  // No GPOS at all, and a GPOS without a 'kern' feature.
  EXPECT_FALSE(ReadGposKerning(std::vector<uint8_t>{}));
  std::vector<uint8_t> gpos = ExtensionClassGpos();
  gpos[32] = 'm', gpos[33] = 'a', gpos[34] = 'r', gpos[35] = 'k';
  EXPECT_FALSE(ReadGposKerning(gpos));
  EXPECT_THROW(EditGposKerning(gpos, {{5, 7, 1}}), FontException);
  TTrueTypeFontManager m;
  EXPECT_THROW(m.EditGposKerningPairs({{5, 7, 1}}), FontException);
}

}  // namespace
}  // namespace tsy

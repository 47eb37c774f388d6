/*
 * Checks each glyph map builder against hand-worked old-to-new vectors and flags. It checks that
 * Old undoes New, that numbers outside the map or newly inserted give kDeleted, that Inverse
 * behaves, and that maps which are not one-to-one or are out of range are refused.
 */
#include "fontfile/renumber/glyphmap.h"

#include <gtest/gtest.h>

namespace tsy {
namespace {

using V = std::vector<int32_t>;
constexpr int32_t D = TGlyphMap::kDeleted;

TEST(GlyphMap, BuildersGiveTheExpectedOldToNew) {
  struct Case {
    const char* Name;
    TGlyphMap Map;
    V OldToNew;
    size_t NewCount;
    bool KeepsNumbers, KeepsOrder, DeletesAny;
  };
  // Insertion(4, {1, 3, 3}) works like this: g0 stays 0, the slot at 1 pushes g1 to 2 and g2 to 3,
  // and the two slots at 3 push g3 to 6, giving seven glyphs. Deletion(5, {1, 3, 3, 9, -1})
  // removes only g1 and g3, so the repeated 3 and the out-of-range 9 and -1 change nothing.
  const Case cases[] = {
      {"append", TGlyphMap::Insertion(3, {3}, 2), {0, 1, 2}, 5, true, true, false},
      {"insert middle", TGlyphMap::Insertion(4, {1, 3, 3}), {0, 2, 3, 6}, 7, false, true, false},
      {"insert top", TGlyphMap::Insertion(2, {0}, 3), {3, 4}, 5, false, true, false},
      {"delete", TGlyphMap::Deletion(5, {1, 3, 3, 9, -1}), {0, D, 1, D, 2}, 3, false, true, true},
      {"delete last", TGlyphMap::Deletion(3, {2}), {0, 1, D}, 2, true, true, true},
      {"exchange", TGlyphMap::Exchange(4, 1, 3), {0, 3, 2, 1}, 4, false, false, false},
      {"permutation", TGlyphMap::Permutation({2, 0, 1}), {1, 2, 0}, 3, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Map.OldToNew(), c.OldToNew);
    EXPECT_EQ(c.Map.NewCount(), c.NewCount);
    EXPECT_EQ(c.Map.KeepsNumbers(), c.KeepsNumbers);
    EXPECT_EQ(c.Map.KeepsOrder(), c.KeepsOrder);
    EXPECT_EQ(c.Map.DeletesAny(), c.DeletesAny);
    // Only surviving glyphs have a new number to look up, so deleted ones are skipped.
    for (size_t old = 0; old < c.OldToNew.size(); ++old)
      if (c.OldToNew[old] != D) EXPECT_EQ(c.Map.Old(c.OldToNew[old]), int32_t(old));
  }
}

TEST(GlyphMap, OutOfRangeReferencesAndInverse) {
  // Glyphs 0, 1, 2 become 0, 2, 3, and new glyph 1 has no old glyph.
  const TGlyphMap m = TGlyphMap::Insertion(3, {1});
  EXPECT_EQ(m.New(3), D);  // the font never had glyph 3
  EXPECT_EQ(m.New(-1), D);
  EXPECT_EQ(m.Old(1), D);  // the inserted glyph
  // The inverse sends the inserted glyph to kDeleted, so it deletes that glyph and leaves three.
  const TGlyphMap back = m.Inverse();
  EXPECT_EQ(back.OldToNew(), (V{0, D, 1, 2}));
  EXPECT_EQ(back.NewCount(), 3u);
}

TEST(GlyphMap, RejectsWhatIsNotAMap) {
  // Two old glyphs sharing new number 0, and a new number 2 in a count of 2, are not maps. An
  // insertion position past the count is out of range, while a position equal to the count
  // appends, as the first test shows.
  EXPECT_THROW(TGlyphMap(V{0, 0}, 2), std::invalid_argument);
  EXPECT_THROW(TGlyphMap(V{2}, 2), std::invalid_argument);
  EXPECT_THROW(TGlyphMap::Permutation({0, 0}), std::invalid_argument);
  EXPECT_THROW(TGlyphMap::Exchange(2, 0, 2), std::out_of_range);
  EXPECT_THROW(TGlyphMap::Insertion(2, {3}), std::out_of_range);
}

}  // namespace
}  // namespace tsy

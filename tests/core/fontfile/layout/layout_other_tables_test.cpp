// MATH, BASE and JSTF renumbered, on small tables written out byte by byte;
// expected tables compared after an identity rewrite lays both out alike.
#include <gtest/gtest.h>

#include <numeric>

#include "core/fontfile/layout/layout_fixture.h"
#include "fontfile/layout/layoutrenumber.h"

namespace tsy {
namespace {

using layouttest::TBytes;
using TTable = std::vector<uint8_t>;

TTable Normal(const std::string& Tag, const TTable& T, size_t Count) {
  std::vector<int32_t> v(Count);
  std::iota(v.begin(), v.end(), 0);
  return RewriteLayoutTable(Tag, T, TGlyphMap(v, Count));
}

struct TPart {
  uint16_t Glyph, Flags;
};

// MATH with only a vertical construction for Base: its variants {glyph,
// advance} and an assembly of Parts (none: no assembly).
TTable MathVariants(uint16_t Base, const std::vector<std::pair<uint16_t, uint16_t>>& Variants,
                    const std::vector<TPart>& Parts) {
  TBytes t;
  t.U16(1).U16(0).U16(0).U16(0).U16(10);  // version, no constants or glyph info, variants at 10
  const size_t construction = 18, assembly = 4 + 4 * Variants.size();
  t.U16(50).U16(12).U16(0).U16(1).U16(0).U16(uint32_t(construction));  // 10: MathVariants
  t.U16(1).U16(1).U16(Base);                                             // 22: vertical coverage
  t.U16(Parts.empty() ? 0 : uint32_t(assembly)).U16(uint32_t(Variants.size()));  // 28: construction
  for (auto [g, advance] : Variants) t.U16(g).U16(advance);
  if (!Parts.empty()) {
    t.U16(0).U16(0).U16(uint32_t(Parts.size()));  // italics correction, part count
    for (const TPart& p : Parts) t.U16(p.Glyph).U16(10).U16(10).U16(300).U16(p.Flags);
  }
  return t.V;
}

TEST(LayoutRenumberOtherTables, MathVariantsAndAssembliesFollowTheirGlyphs) {
  // 1: a parenthesis; 2 and 3 its larger variants; 4 and 5 the assembly parts.
  const TTable input = MathVariants(1, {{2, 500}, {3, 800}}, {{4, 0}, {5, 1}});
  struct Case {
    const char* Name;
    TGlyphMap Map;
    TTable Expected;
  };
  const Case cases[] = {
      {"a variant deleted", TGlyphMap::Deletion(6, {3}), MathVariants(1, {{2, 500}}, {{3, 0}, {4, 1}})},
      {"a part deleted takes the assembly", TGlyphMap::Deletion(6, {4}), MathVariants(1, {{2, 500}, {3, 800}}, {})},
      {"the base glyph deleted", TGlyphMap::Deletion(6, {1}), TBytes()
           .U16(1).U16(0).U16(0).U16(0).U16(10)
           .U16(50).U16(12).U16(0).U16(0).U16(0)  // no constructions
           .U16(0)                                // padding
           .U16(1).U16(0).V},                     // 22: empty coverage
      {"exchanged parts", TGlyphMap::Exchange(6, 4, 5), MathVariants(1, {{2, 500}, {3, 800}}, {{5, 0}, {4, 1}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(RenumberLayoutTable("MATH", input, c.Map), Normal("MATH", c.Expected, c.Map.NewCount()));
  }
}

// BASE with one horizontal baseline value for 'latn' given by Coord.
TTable BaseWithCoord(const TBytes& Coord) {
  TBytes t;
  t.U16(1).U16(0).U16(8).U16(0);      // version 1.0, horizontal axis at 8
  t.U16(4).U16(10);                   // 8: axis: tag list at 12, script list at 18
  t.U16(1).Tag("romn");               // 12: baseline tags
  t.U16(1).Tag("latn").U16(8);        // 18: script list, script at 26
  t.U16(6).U16(0).U16(0);             // 26: base values at 32, no min-max
  t.U16(0).U16(1).U16(6);             // 32: default baseline 0, one coordinate at 38
  return t.Add(Coord).V;              // 38
}

TEST(LayoutRenumberOtherTables, BaseCoordinateKeepsOrLosesItsReferenceGlyph) {
  const TTable input = BaseWithCoord(TBytes().U16(2).U16(uint16_t(-120)).U16(3).U16(7));
  EXPECT_EQ(RenumberLayoutTable("BASE", input, TGlyphMap::Exchange(6, 3, 5)),
            Normal("BASE", BaseWithCoord(TBytes().U16(2).U16(uint16_t(-120)).U16(5).U16(7)), 6));
  // Without its glyph the coordinate stands alone (format 1).
  EXPECT_EQ(RenumberLayoutTable("BASE", input, TGlyphMap::Deletion(6, {3})),
            Normal("BASE", BaseWithCoord(TBytes().U16(1).U16(uint16_t(-120))), 5));
}

TTable JstfWithExtenders(const std::vector<uint16_t>& Glyphs) {
  TBytes t;
  t.U16(1).U16(0).U16(1).Tag("latn").U16(12);  // version 1.0, one script at 12
  t.U16(6).U16(0).U16(0);                      // 12: extender glyphs at 18
  t.U16(uint32_t(Glyphs.size()));              // 18
  for (uint16_t g : Glyphs) t.U16(g);
  return t.V;
}

TEST(LayoutRenumberOtherTables, JustificationExtenderGlyphsStaySorted) {
  const TTable input = JstfWithExtenders({2, 4, 6});
  EXPECT_EQ(RenumberLayoutTable("JSTF", input, TGlyphMap::Exchange(8, 2, 7)), JstfWithExtenders({4, 6, 7}));
  EXPECT_EQ(RenumberLayoutTable("JSTF", input, TGlyphMap::Deletion(8, {4})), JstfWithExtenders({2, 5}));
}

}  // namespace
}  // namespace tsy

// sbix: one strike of three glyphs (empty, a PNG, a 'dupe' of the PNG).
#include <gtest/gtest.h>

#include "rawtables_support.h"

namespace tsy {
namespace {

using test::Hex;

std::vector<uint8_t> Sbix(const std::string& Strike) {
  return Hex("0001 0001 00000001 0000000C " + Strike);  // version 1, one strike at 12
}

const std::string kPng = "0000 0000 706E6720 AABB";  // origin 0,0, 'png ', two bytes
const std::string kDupeOf = "0000 0000 64757065 ";   // 'dupe', then the glyph

TEST(RawSbix, OffsetArraysFollowAndDupesNameTheNewGlyph) {
  const TRawTableBytes old = {{"sbix", Sbix(R"(
    0014 0048                                 # 20 ppem, 72 ppi
    00000014 00000014 0000001E 00000028       # g0 empty, g1 at 20, g2 at 30, end at 40
  )" + kPng + kDupeOf + "0001")}};
  test::CheckStandardMaps(
      old, 3,
      {
          {{"sbix", Sbix("0014 0048  00000018 00000018 00000018 00000022 0000002C" + kPng + kDupeOf + "0002")}},
          // The copy of a deleted glyph has nothing left to show.
          {{"sbix", Sbix("0014 0048  00000010 00000010 00000010")}},
          {{"sbix", Sbix("0014 0048  00000014 0000001E 00000028 00000028" + kDupeOf + "0001" + kPng)}},
      });
  test::CheckTruncations(old, TGlyphMap::Exchange(3, 0, 2));
  // A dupe loses its picture with the glyph it copies, and is named before
  // the deletion; deleting the dupe or another glyph takes nobody's.
  EXPECT_EQ(GlyphsLosingColour(old, TGlyphMap::Deletion(3, {1})), std::vector<uint32_t>{2});
  EXPECT_TRUE(GlyphsLosingColour(old, TGlyphMap::Deletion(3, {2})).empty());
  EXPECT_TRUE(GlyphsLosingColour(old, TGlyphMap::Deletion(3, {0})).empty());
  // Strikes that claim more offset arrays than the table holds.
  TRawTableBytes overlapping = {
      {"sbix", Hex("0001 0001 00000003 00000014 00000014 00000014 0014 0048 00000020 00000020 00000020 00000020")}};
  EXPECT_EQ(RenumberRawTables(overlapping, TGlyphMap::Deletion(3, {1})).size(), 1u);
}

}  // namespace
}  // namespace tsy

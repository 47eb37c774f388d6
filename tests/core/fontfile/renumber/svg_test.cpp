// SVG document records through the standard maps and an exchange that
// breaks a range in two around another document's glyph.
#include <gtest/gtest.h>

#include "rawtables_support.h"

namespace tsy {
namespace {

using test::Hex;

std::vector<uint8_t> Svg(const std::string& Records) {
  const std::vector<uint8_t> records = Hex(Records);
  const size_t count = records.size() / 12;
  std::vector<uint8_t> out = Hex("0000 0000000A 00000000");  // version 0, list at 10
  out.push_back(uint8_t(count >> 8));
  out.push_back(uint8_t(count));
  out.insert(out.end(), records.begin(), records.end());
  const std::vector<uint8_t> docs = Hex("616161 6262");  // "aaa", "bb", after the records
  out.insert(out.end(), docs.begin(), docs.end());
  return out;
}

TEST(RawSvg, RangesFollowTheGlyphsSplitAndJoinAndShareTheirDocument) {
  // g1..g2 -> "aaa" at 26, g3 -> "bb" at 29 (offsets from the list).
  const TRawTableBytes old = {{"SVG ", Svg("0001 0002 0000001A 00000003  0003 0003 0000001D 00000002")}};
  test::CheckStandardMaps(old, 5, {
      {{"SVG ", Svg("0002 0003 0000001A 00000003  0004 0004 0000001D 00000002")}},
      {{"SVG ", Svg("0001 0001 0000001A 00000003  0002 0002 0000001D 00000002")}},
      {{"SVG ", Svg("0000 0001 0000001A 00000003  0003 0003 0000001D 00000002")}},  // g2 -> 0 joins g1
  });
  // g1 -> 4 leaves g2 alone, then g3: three records, "aaa" stored once.
  const TGlyphMap exchange = TGlyphMap::Exchange(5, 1, 4);
  TRawTableBytes tables = old;
  EXPECT_TRUE(RenumberRawTables(tables, exchange).empty());
  EXPECT_EQ(test::HexOf(tables["SVG "]),
            test::HexOf(Svg("0002 0002 00000026 00000003  0003 0003 00000029 00000002  0004 0004 00000026 00000003")));
  if (test::HaveFontTools()) {
    EXPECT_EQ(test::CompareWithFontTools(old, tables, exchange), "");
  }
  EXPECT_TRUE(RenumberRawTables(tables, exchange.Inverse()).empty());
  EXPECT_EQ(tables, old);
  // A document nobody uses any more is not written.
  tables = old;
  EXPECT_TRUE(RenumberRawTables(tables, TGlyphMap::Deletion(5, {3})).empty());
  std::vector<uint8_t> withoutB = Svg("0001 0002 0000000E 00000003");
  withoutB.resize(withoutB.size() - 2);
  EXPECT_EQ(test::HexOf(tables["SVG "]), test::HexOf(withoutB));
  test::CheckTruncations(old, exchange);
  TRawTableBytes overlapping = {{"SVG ", Svg("0001 0002 0000001A 00000003  0002 0003 0000001D 00000002")}};
  EXPECT_EQ(RenumberRawTables(overlapping, exchange).size(), 1u);
}

}  // namespace
}  // namespace tsy

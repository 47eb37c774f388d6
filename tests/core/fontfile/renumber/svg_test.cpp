// SVG document records and the glyph ids inside the documents, through the
// standard maps and an exchange that breaks a range in two around another
// document's glyph.
#include <gtest/gtest.h>
#include <zlib.h>

#include <tuple>

#include "rawtables_support.h"

namespace tsy {
namespace {

using test::HexOf;
using TRecord = std::tuple<int, int, int>;  // first glyph, last glyph, document

// Version 0, the document list at 10: the records, then the documents one
// after another, each record's offset counted from the list.
std::vector<uint8_t> Svg(const std::vector<TRecord>& Records, const std::vector<std::string>& Documents) {
  std::vector<uint8_t> out = test::Hex("0000 0000000A 00000000");
  auto u16 = [&](size_t v) { out.push_back(uint8_t(v >> 8)), out.push_back(uint8_t(v)); };
  auto u32 = [&](size_t v) { u16(v >> 16), u16(v & 0xFFFF); };
  u16(Records.size());
  std::vector<size_t> offsets;
  size_t at = 2 + Records.size() * 12;
  for (const std::string& d : Documents) offsets.push_back(std::exchange(at, at + d.size()));
  for (const auto& [first, last, doc] : Records) {
    u16(size_t(first));
    u16(size_t(last));
    u32(offsets[size_t(doc)]);
    u32(Documents[size_t(doc)].size());
  }
  for (const std::string& d : Documents) out.insert(out.end(), d.begin(), d.end());
  return out;
}

std::string A(int First, int Second) {
  return "<g id=\"glyph" + std::to_string(First) + "\"/><g id='glyph" + std::to_string(Second) + "'/>";
}
std::string B(const std::string& Id) { return "<path id=\"" + Id + "\" d=\"M0 0\"/><use href=\"#" + Id + "\"/>"; }

TEST(RawSvg, RangesAndIdsFollowTheGlyphsSplitAndJoinAndShareTheirDocument) {
  const TRawTableBytes old = {{"SVG ", Svg({{1, 2, 0}, {3, 3, 1}}, {A(1, 2), B("glyph3")})}};
  test::CheckStandardMaps(
      old, 5,
      {
          {{"SVG ", Svg({{2, 3, 0}, {4, 4, 1}}, {A(2, 3), B("glyph4")})}},
          // The deleted glyph's element steps out of the way of its successor.
          {{"SVG ", Svg({{1, 1, 0}, {2, 2, 1}}, {"<g id=\"deleted-glyph1\"/><g id='glyph1'/>", B("glyph2")})}},
          {{"SVG ", Svg({{0, 1, 0}, {3, 3, 1}}, {A(1, 0), B("glyph3")})}},  // g2 -> 0 joins g1
      });
  // g1 -> 4 leaves g2 alone, then g3: three records, one document for two.
  const TGlyphMap exchange = TGlyphMap::Exchange(5, 1, 4);
  TRawTableBytes tables = old;
  EXPECT_TRUE(RenumberRawTables(tables, exchange).empty());
  EXPECT_EQ(HexOf(tables["SVG "]), HexOf(Svg({{2, 2, 0}, {3, 3, 1}, {4, 4, 0}}, {A(4, 2), B("glyph3")})));
  if (test::HaveFontTools()) {
    EXPECT_EQ(test::CompareWithFontTools(old, tables, exchange), "");
  }
  EXPECT_TRUE(RenumberRawTables(tables, exchange.Inverse()).empty());
  EXPECT_EQ(tables, old);
  // A document nobody uses any more is not written.
  tables = old;
  EXPECT_TRUE(RenumberRawTables(tables, TGlyphMap::Deletion(5, {3})).empty());
  EXPECT_EQ(HexOf(tables["SVG "]), HexOf(Svg({{1, 2, 0}}, {A(1, 2)})));
  test::CheckTruncations(old, exchange);
  TRawTableBytes overlapping = {{"SVG ", Svg({{1, 2, 0}, {2, 3, 1}}, {A(1, 2), B("glyph3")})}};
  EXPECT_EQ(RenumberRawTables(overlapping, exchange).size(), 1u);
}

std::string Gzip(const std::string& Text) {
  z_stream zs{};
  deflateInit2(&zs, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&zs, uLong(Text.size())) + 32, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Text.data()));
  zs.avail_in = uInt(Text.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = uInt(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

TEST(RawSvg, CompressedDocumentsAreRenamedInsideAndStayCompressed) {
  const std::string compressed = Gzip(B("glyph3"));
  const TRawTableBytes old = {{"SVG ", Svg({{3, 3, 0}}, {compressed})}};
  TRawTableBytes tables = old;
  EXPECT_TRUE(RenumberRawTables(tables, TGlyphMap::Insertion(5, {0})).empty());
  const std::vector<uint8_t>& svg = tables["SVG "];
  ASSERT_GT(svg.size(), 24u);
  EXPECT_EQ(svg[24], 0x1F);  // still gzip
  std::string text(1024, '\0');
  uLongf size = text.size();
  z_stream zs{};
  inflateInit2(&zs, 16 + MAX_WBITS);
  zs.next_in = const_cast<Bytef*>(svg.data() + 24);
  zs.avail_in = uInt(svg.size() - 24);
  zs.next_out = reinterpret_cast<Bytef*>(text.data());
  zs.avail_out = uInt(size);
  EXPECT_EQ(inflate(&zs, Z_FINISH), Z_STREAM_END);
  text.resize(zs.total_out);
  inflateEnd(&zs);
  EXPECT_EQ(text, B("glyph4"));
  if (test::HaveFontTools()) {
    EXPECT_EQ(test::CompareWithFontTools(old, tables, TGlyphMap::Insertion(5, {0})), "");
  }
  // A map that leaves the document's glyph alone leaves its bytes alone.
  tables = old;
  EXPECT_TRUE(RenumberRawTables(tables, TGlyphMap::Deletion(5, {4})).empty());
  EXPECT_EQ(tables, old);
  // A compressed document that does not decompress: the table is reported.
  TRawTableBytes broken = {{"SVG ", Svg({{3, 3, 0}}, {compressed.substr(0, compressed.size() / 2)})}};
  EXPECT_EQ(RenumberRawTables(broken, TGlyphMap::Insertion(5, {0})).size(), 1u);
}

}  // namespace
}  // namespace tsy

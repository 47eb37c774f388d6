// The renumberers on Debian's fonts: Noto Sans CJK's variation sequences,
// vertical metrics and origins, Droid Sans Fallback's vertical metrics, and
// the kern tables of FreeSerif and DejaVu Sans, checked glyph by glyph by
// our own reading and by fontTools.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include "fontfile/renumber/rawtables.h"
#include "rawtables_support.h"

namespace tsy {
namespace {

// These are system install paths, and each test skips or moves on when its file is absent.
const char* kNotoCJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
const char* kDroid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

// Big-endian readers. Through at(), a read past the end throws std::out_of_range instead of
// reading past the file.
uint32_t U16(const std::vector<uint8_t>& B, size_t At) { return uint32_t(B.at(At)) << 8 | B.at(At + 1); }
uint32_t U24(const std::vector<uint8_t>& B, size_t At) { return U16(B, At) << 8 | B.at(At + 2); }
uint32_t U32(const std::vector<uint8_t>& B, size_t At) { return U16(B, At) << 16 | U16(B, At + 2); }

// The tables of a font file, or of member 0 of a collection.
TRawTableBytes ReadTables(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // In a collection, the offset of member 0's table directory is stored at byte 12 of the
  // collection header.
  const size_t directory = U32(file, 0) == 0x74746366 ? U32(file, 12) : 0;  // 'ttcf': member 0
  TRawTableBytes tables;
  // The table count is at +4 of the directory, and the 16-byte records start at +12, with the
  // offset at +8 and the length at +12 of each.
  for (uint32_t i = 0; i < U16(file, directory + 4); ++i) {
    const size_t record = directory + 12 + i * 16;
    const std::string tag(file.begin() + std::ptrdiff_t(record), file.begin() + std::ptrdiff_t(record + 4));
    const size_t at = U32(file, record + 8), length = U32(file, record + 12);
    tables[tag].assign(file.begin() + std::ptrdiff_t(at), file.begin() + std::ptrdiff_t(at + length));
  }
  return tables;
}

// The glyph count is the 16-bit field at offset 4 of maxp.
size_t GlyphCount(const TRawTableBytes& Tables) { return U16(Tables.at("maxp"), 4); }

std::vector<uint8_t> Format14Subtable(const std::vector<uint8_t>& Cmap) {
  // Encoding records are 8 bytes each after the 4-byte cmap header, and each subtable offset sits
  // 4 bytes into its record. An empty vector comes back when no subtable has format 14.
  for (uint32_t i = 0; i < U16(Cmap, 2); ++i) {
    const size_t at = U32(Cmap, 4 + i * 8 + 4);
    if (U16(Cmap, at) == 14)
      return std::vector<uint8_t>(Cmap.begin() + std::ptrdiff_t(at),
                                  Cmap.begin() + std::ptrdiff_t(at + U32(Cmap, at + 2)));
  }
  return {};
}

// Every non-default variation sequence: selector, character, glyph.
using TSequence = std::tuple<uint32_t, uint32_t, uint32_t>;
// Selector records are 11 bytes each, starting at 10 after the record count at 6: a 3-byte
// selector, then the default table offset, then the non-default offset at +7. Each mapping is 5
// bytes: a 3-byte character and a 2-byte glyph, after a 4-byte count.
std::vector<TSequence> Sequences(const std::vector<uint8_t>& Sub) {
  std::vector<TSequence> out;
  for (uint32_t r = 0; r < U32(Sub, 6); ++r) {
    const size_t record = 10 + r * 11;
    const size_t table = U32(Sub, record + 7);
    // A zero offset means the selector has no non-default mappings.
    if (table == 0) continue;
    for (uint32_t m = 0; m < U32(Sub, table); ++m)
      out.emplace_back(U24(Sub, record), U24(Sub, table + 4 + m * 5), U16(Sub, table + 4 + m * 5 + 3));
  }
  return out;
}

TEST(RawTablesOnRealFonts, NotoSansCJKVariationSequencesKeepTheirGlyphsAfterADeletion) {
  if (!std::filesystem::exists(kNotoCJK)) GTEST_SKIP() << kNotoCJK << " is not installed";
  const TRawTableBytes font = ReadTables(kNotoCJK);
  const std::vector<uint8_t> old = Format14Subtable(font.at("cmap"));
  const std::vector<TSequence> before = Sequences(old);
  ASSERT_GT(before.size(), 1000u);
  // The glyph of one sequence goes, and every glyph above it moves down.
  const uint32_t victim = std::get<2>(before[before.size() / 2]);
  const TGlyphMap map = TGlyphMap::Deletion(GlyphCount(font), {int32_t(victim)});
  const std::vector<uint8_t> renumbered = RenumberCmapSubtable(old, map);
  std::vector<TSequence> expected;
  for (const auto& [selector, character, glyph] : before)
    if (map.New(glyph) != TGlyphMap::kDeleted) expected.emplace_back(selector, character, uint32_t(map.New(glyph)));
  EXPECT_LT(expected.size(), before.size());
  EXPECT_EQ(Sequences(renumbered), expected);
  if (test::HaveFontTools()) {
    EXPECT_EQ(test::CompareWithFontTools({{"cmapsub", old}}, {{"cmapsub", renumbered}}, map), "");
  }
}

TEST(RawTablesOnRealFonts, VerticalMetricsAndOriginsOfCJKFonts) {
  for (const char* path : {kNotoCJK, kDroid}) {
    SCOPED_TRACE(path);
    if (!std::filesystem::exists(path)) continue;
    const TRawTableBytes font = ReadTables(path);
    TRawTableBytes old;
    for (const char* tag : {"vhea", "vmtx", "VORG"})
      if (font.count(tag)) old[tag] = font.at(tag);
    const size_t count = GlyphCount(font);
    // Glyph 1 and the middle glyph are deleted, and glyph 3 is exchanged with the second-to-last
    // glyph, so both the low and high ends of each table are touched.
    const TGlyphMap maps[] = {TGlyphMap::Deletion(count, {1, int32_t(count / 2)}),
                              TGlyphMap::Exchange(count, 3, int32_t(count - 2))};
    for (const TGlyphMap& map : maps) {
      TRawTableBytes tables = old;
      EXPECT_TRUE(RenumberRawTables(tables, map).empty());
      // Besides reporting no failure, no table may have been removed.
      EXPECT_EQ(tables.size(), old.size());
      if (test::HaveFontTools()) {
        EXPECT_EQ(test::CompareWithFontTools(old, tables, map), "");
      }
    }
    // An exchange undone gives back the bytes.
    TRawTableBytes tables = old;
    EXPECT_TRUE(RenumberRawTables(tables, maps[1]).empty());
    EXPECT_TRUE(RenumberRawTables(tables, maps[1].Inverse()).empty());
    // Both renumberings together must give back every byte, not just equal content.
    EXPECT_EQ(tables, old);
  }
}

// Debian's fonts-noto-color-emoji: colour bitmaps (CBLC/CBDT, index format
// 1 over PNG images) and vertical metrics.
TEST(RawTablesOnRealFonts, NotoColorEmojiBitmapsFollowTheirGlyphs) {
  const char* path = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not installed";
  const TRawTableBytes font = ReadTables(path);
  TRawTableBytes old;
  for (const char* tag : {"CBLC", "CBDT", "vhea", "vmtx"}) old[tag] = font.at(tag);
  const size_t count = GlyphCount(font);
  // The deletion includes the last glyph, and the insertion adds slots at 18 and 500 plus three
  // appended glyphs.
  const TGlyphMap maps[] = {TGlyphMap::Deletion(count, {5, 1000, int32_t(count - 1)}),
                            TGlyphMap::Exchange(count, 10, 3000), TGlyphMap::Insertion(count, {18, 500}, 3)};
  for (const TGlyphMap& map : maps) {
    TRawTableBytes tables = old;
    EXPECT_TRUE(RenumberRawTables(tables, map).empty());
    if (test::HaveFontTools()) {
      EXPECT_EQ(test::CompareWithFontTools(old, tables, map), "");
    }
    // A deletion is not run back because its glyphs cannot return.
    if (!map.DeletesAny()) {
      // Undone, every byte is back but the zeros that padded the data table
      // to four bytes (the font file pads each table anyway).
      EXPECT_TRUE(RenumberRawTables(tables, map.Inverse()).empty());
      std::vector<uint8_t>& data = tables["CBDT"];
      ASSERT_LE(data.size(), old.at("CBDT").size());
      EXPECT_LT(old.at("CBDT").size() - data.size(), 4u);
      // The shortfall is under four bytes, so padding with zeros restores the original length
      // before the whole set is compared.
      data.resize(old.at("CBDT").size(), 0);
      EXPECT_EQ(tables, old);
    }
  }
}

TEST(RawTablesOnRealFonts, KernTablesOfFreeSerifAndDejaVu) {
  for (const char* path :
       {"/usr/share/fonts/truetype/freefont/FreeSerif.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
    SCOPED_TRACE(path);
    if (!std::filesystem::exists(path)) continue;
    const TRawTableBytes font = ReadTables(path);
    const std::vector<uint8_t>& kern = font.at("kern");
    const size_t count = GlyphCount(font);
    // The left glyph of the first pair of the first subtable goes.
    const int32_t kerned = int32_t(U16(kern, 4 + 14));
    const TGlyphMap maps[] = {TGlyphMap::Deletion(count, {kerned}), TGlyphMap::Exchange(count, kerned, 200),
                              TGlyphMap::Insertion(count, {40}, 2)};
    for (const TGlyphMap& map : maps) {
      // Each map renumbers the whole table, and its result is checked per glyph only when
      // fontTools is present.
      const std::vector<uint8_t> renumbered = RenumberKernTable(kern, map);
      if (test::HaveFontTools()) {
        EXPECT_EQ(test::CompareWithFontTools({{"kern", kern}}, {{"kern", renumbered}}, map), "");
      }
    }
    // Deleting the kerned glyph removes at least that first pair, so the table must shrink.
    EXPECT_LT(RenumberKernTable(kern, maps[0]).size(), kern.size());  // its pairs went
    // The exchange and its inverse together must give back the exact bytes.
    EXPECT_EQ(RenumberKernTable(RenumberKernTable(kern, maps[1]), maps[1].Inverse()), kern);
  }
}

}  // namespace
}  // namespace tsy

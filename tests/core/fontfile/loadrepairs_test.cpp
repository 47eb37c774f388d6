// The bearing repairs on a real font, counted independently: FreeType's
// unscaled left edge of every glyph against the font's own hmtx entry.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fontfile/tables/hmtx.h"
#include "fontfile/truetypefont.h"
#include "fontfile/warnings.h"

using namespace tsy;

namespace {

constexpr const char* kOblique = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Oblique.ttf";

// The left side bearing the file stores for glyph G.
int StoredBearing(const std::vector<uint8_t>& Hmtx, int Long, int G) {
  const size_t at = G < Long ? 4 * size_t(G) + 2 : 4 * size_t(Long) + 2 * size_t(G - Long);
  return int16_t(Hmtx.at(at) << 8 | Hmtx.at(at + 1));
}

}  // namespace

TEST(LoadRepairs, BearingsThatDisagreeWithThePointsAreReportedInOneLine) {
  if (!std::filesystem::exists(kOblique)) GTEST_SKIP() << kOblique << " is not installed";
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(lib, kOblique, 0, &face), 0);
  FT_ULong length = 0;
  ASSERT_EQ(FT_Load_Sfnt_Table(face, TTAG_hmtx, 0, nullptr, &length), 0);
  std::vector<uint8_t> hmtx(length);
  ASSERT_EQ(FT_Load_Sfnt_Table(face, TTAG_hmtx, 0, hmtx.data(), &length), 0);
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  ASSERT_TRUE(hhea);

  std::vector<long> edge(size_t(face->num_glyphs), 0);
  std::vector<bool> drawn(size_t(face->num_glyphs), false);
  long stale = 0;
  for (FT_Long g = 0; g < face->num_glyphs; ++g) {
    if (FT_Load_Glyph(face, FT_UInt(g), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) continue;
    if (face->glyph->outline.n_points == 0) continue;
    drawn[size_t(g)] = true;
    edge[size_t(g)] = face->glyph->metrics.horiBearingX;
    stale += edge[size_t(g)] != StoredBearing(hmtx, hhea->number_Of_HMetrics, int(g));
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  ASSERT_GT(stale, 2000) << "the font no longer carries the stale bearings this test is about";

  TTrueTypeFont font;
  font.LoadFromFile(kOblique);
  std::vector<std::string> lines;
  for (const std::string& w : TWarningCollector::Warnings())
    if (w.find("left side bearing") != std::string::npos) lines.push_back(w);
  EXPECT_EQ(lines, std::vector<std::string>{std::to_string(stale) +
                                            " glyphs: left side bearing did not match the outline; set to the "
                                            "outline's left edge"});
  for (size_t g = 0; g < edge.size(); ++g)
    if (drawn[g]) ASSERT_EQ(font.Hmtx()->LeftSideBearing(int(g)), edge[g]) << "glyph " << g;
}

namespace {

struct TPlacement {
  long Edge = 0, Advance = 0;
  bool operator==(const TPlacement&) const = default;
};

// FreeType's unscaled, unhinted left edge and advance of every glyph.
std::vector<TPlacement> Placements(const std::string& File) {
  std::vector<TPlacement> result;
  FT_Library lib;
  if (FT_Init_FreeType(&lib) != 0) return result;
  FT_Face face;
  if (FT_New_Face(lib, File.c_str(), 0, &face) == 0) {
    for (FT_Long g = 0; g < face->num_glyphs; ++g) {
      TPlacement p;
      if (FT_Load_Glyph(face, FT_UInt(g), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0)
        p = {face->glyph->metrics.horiBearingX, face->glyph->metrics.horiAdvance};
      result.push_back(p);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
  return result;
}

}  // namespace

// FreeSerif Italic stores bearings off the points of glyphs that composites
// scale by a half: moving such a glyph's points onto its origin would need the
// composite to take back half a unit. Those glyphs keep their bearing, say so,
// and every glyph is drawn where it was.
TEST(LoadRepairs, AGlyphAScaledCompositeUsesKeepsItsOriginAndNothingMoves) {
  const std::string italic = "/usr/share/fonts/truetype/freefont/FreeSerifItalic.ttf";
  if (!std::filesystem::exists(italic)) GTEST_SKIP() << italic << " is not installed";
  TTrueTypeFont font;
  font.LoadFromFile(italic);
  bool reported = false;
  for (const std::string& w : TWarningCollector::Warnings())
    reported |= w.find("left side bearing kept off the outline's left edge") != std::string::npos;
  EXPECT_TRUE(reported) << "the font no longer has a glyph this test is about";

  const std::string saved = (std::filesystem::temp_directory_path() / "tsy_kept_origin.ttf").string();
  font.SaveToFile(saved);
  const std::vector<TPlacement> before = Placements(italic), after = Placements(saved);
  std::filesystem::remove(saved);
  ASSERT_EQ(before.size(), after.size());
  for (size_t g = 0; g < before.size(); ++g)
    EXPECT_EQ(before[g], after[g]) << "glyph " << g << " edge " << before[g].Edge << " -> " << after[g].Edge;
}

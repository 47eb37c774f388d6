// Where the windows put a glyph's origin, against FreeType's unscaled
// metrics: FreeType's horiBearingX is the left edge of the points seen from
// the origin, so our points' left edge less our origin offset must equal it.
#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <string>

#include "controls/glyphdrawing.h"
#include "fontfile/truetypefont.h"
#include "outline/contour.h"
#include "outline/outline.h"
#include "support/fontfixtures.h"
#include "document/fontmanager.h"

namespace tsy {
namespace {

// Counts the glyphs whose origin differs from FreeType's and remembers the
// first, for every glyph FreeType loads with an outline.
struct TOriginDifferences {
  int Compared = 0;
  int Differing = 0;
  int UsingMemberMetrics = 0;
  std::string First;
};

TOriginDifferences CompareOrigins(const std::string& File) {
  TOriginDifferences out;
  std::unique_ptr<TTrueTypeFontManager> m = test::LoadManager(File);
  const TTrueTypeFont& font = m->Font();
  FT_Library library;
  if (FT_Init_FreeType(&library)) return out;
  FT_Face face;
  if (FT_New_Face(library, File.c_str(), 0, &face) == 0) {
    for (FT_Long g = 0; g < face->num_glyphs && size_t(g) < font.GlyphCount(); ++g) {
      if (FT_Load_Glyph(face, FT_UInt(g), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)) continue;
      if (face->glyph->outline.n_points == 0) continue;
      const double freetype = double(face->glyph->metrics.horiBearingX);
      TOutlineContours points;
      font.Outlines.Items(size_t(g))->AddTransformedContours(points, TOutlineTransform{});
      if (points.empty()) continue;
      const auto* composite = dynamic_cast<const TOutlineComposite*>(font.Outlines.Items(size_t(g)));
      if (composite && composite->GetMetricsMember() >= 0) ++out.UsingMemberMetrics;
      ++out.Compared;
      const double ours = std::round(GetPointBounds(points).XMin);
      // FreeType rounds each scaled member point, we take the exact extent:
      // a unit apart at most, far below a pixel on any screen.
      if (std::abs(ours - freetype) > 1) {
        if (out.Differing++ == 0)
          out.First = "glyph " + std::to_string(g) + ": ours " + std::to_string(ours) + ", FreeType " +
                      std::to_string(freetype);
      }
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return out;
}

// DejaVu Sans has accented composites that take the base letter's metrics
// while the accent sticks out further left than the base; their origin is
// the base's, not the composite's left edge less the base's bearing.
TEST(GlyphDrawing, TheOriginOfEveryGlyphIsFreeTypes) {
  for (const char* file : {test::kDejaVu, test::kFreeSerif, test::kLiberation}) {
    SCOPED_TRACE(file);
    const TOriginDifferences d = CompareOrigins(file);
    EXPECT_GT(d.Compared, 1000);
    EXPECT_EQ(d.Differing, 0) << d.First;
    if (std::string(file) == test::kDejaVu) EXPECT_GT(d.UsingMemberMetrics, 100);
  }
}

}  // namespace
}  // namespace tsy

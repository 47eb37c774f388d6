// Move, Scale, Rotate and Skew over every simple glyph of a real font, point
// by point against fontTools drawing the original glyphs through the same
// matrix.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "fontfile/tables/hmtx.h"
#include "fontfile/truetypefont.h"
#include "outline/outline.h"
#include "outline/polypolygon.h"
#include "support/fontbuilder.h"
#include "transform/applyfeature.h"

using namespace tsy;

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::filesystem::path ScriptPath() {
  const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path() / "transformpen_check.py";
  if (here.is_absolute()) return std::filesystem::exists(here) ? here : std::filesystem::path();
  for (std::filesystem::path base = std::filesystem::absolute(TSY_TOOL_PATH); base.has_relative_path();
       base = base.parent_path())
    if (std::filesystem::exists(base / here)) return base / here;
  return {};
}

}  // namespace

TEST(TransformAgainstFontTools, MoveScaleRotateSkewOverEverySimpleGlyph) {
  if (!std::filesystem::exists(kFont)) GTEST_SKIP() << kFont << " is not installed";
  const std::filesystem::path script = ScriptPath();
  ASSERT_FALSE(script.empty()) << "transformpen_check.py not found";

  auto move = std::make_unique<TTransformFeatureOutlineMove>();
  move->Horizontal = 37;
  move->Vertical = -12;
  auto scale = std::make_unique<TTransformFeatureOutlineScale>();
  scale->Horizontal = 150;
  scale->Vertical = 80;
  scale->AroundType = 2;
  scale->AroundXPos = 100;
  scale->AroundYPos = -200;
  auto rotate = std::make_unique<TTransformFeatureOutlineRotate>();
  rotate->Angle = 12.5;
  rotate->AroundType = 2;
  rotate->AroundXPos = 50;
  rotate->AroundYPos = 300;
  auto skew = std::make_unique<TTransformFeatureOutlineSkew>();
  skew->Horizontal = 20;
  skew->Vertical = 7.5;
  const struct {
    std::string Line;
    const TBaseTransformFeature* Feature;
  } cases[] = {{"move 37 -12", move.get()},
               {"scale 1.5 0.8 100 -200", scale.get()},
               {"rotate 12.5 50 300", rotate.get()},
               {"skew 20 7.5", skew.get()}};
  const std::string dir = tsytest::MakeTempDir();
  // The reference is the font as loaded: loading puts a glyph whose stored
  // box and bearing disagree where rasterizers draw it.
  const std::string loaded = dir + "/loaded.ttf";
  {
    TTrueTypeFont font;
    font.LoadFromFile(kFont);
    font.SaveToFile(loaded);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    TTrueTypeFont font;
    font.LoadFromFile(kFont);
    TGlyphTransformer t(font);
    std::ofstream out(dir + "/points.txt");
    out << std::setprecision(17);
    out << c.Line << "\n";
    for (size_t g = 0; g < font.GlyphCount(); ++g) {
      auto* simple = dynamic_cast<TOutlineSimple*>(font.Outlines.Items(g));
      if (!simple || simple->GetPointCount() == 0) continue;
      // Skew turns about the middle of the curve box, which the check
      // takes from here.
      const TRealPoint pivot = AnchorPoint(GetCurveBounds(simple->Contours), 4);
      t.ApplyFeature(int(g), *c.Feature);
      out << g << "/" << font.Hmtx()->LeftSideBearing(int(g));
      if (c.Feature->FeatureType == tfOutlineSkew) out << "@" << pivot.X << "," << pivot.Y;
      for (const TContour& k : simple->Contours)
        for (const TTrueTypePoint& p : k.Points)
          out << " " << RoundHalfUp(p.X) << "," << RoundHalfUp(p.Y) << "," << (p.OnCurve ? 1 : 0);
      out << "\n";
    }
    out.close();
    const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + loaded + "' '" + dir +
                                "/points.txt' > '" + dir + "/out.txt' 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream report;
    report << std::ifstream(dir + "/out.txt").rdbuf();
    EXPECT_EQ(status, 0) << report.str();
  }
}

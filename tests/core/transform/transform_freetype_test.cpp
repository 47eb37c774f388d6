// What the editor shows after edits that change glyphs' left edges is what
// FreeType draws from the saved file: every point with the origin at x = 0,
// and every advance.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/numeric.h"
#include "document/fontmanager.h"
#include "document/openfont.h"
#include "document/transformglyphs.h"
#include "fontfile/tables/hmtx.h"
#include "outline/contour.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "support/fontbuilder.h"
#include "transform/transformfeatures.h"
#include "transform/transformprogram.h"

using namespace tsy;

namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const int kWindow = 0;  // an edit window, by its identity

bool HasScaledMember(const TOutlineBase* O, int Depth = 0) {
  auto* c = dynamic_cast<const TOutlineComposite*>(O);
  if (!c || Depth > kMaxComponentDepth) return false;
  for (const TCompositeMember& m : c->Members)
    if (m.ScaleX != 1 || m.ScaleY != 1 || m.Scale01 != 0 || m.Scale10 != 0 || HasScaledMember(m.Outline, Depth + 1))
      return true;
  return false;
}

struct TPicture {
  TOutlineContours Points;  // font units, origin at x = 0
  int Advance = 0;
  bool Composite = false, Scaled = false;
};

// The glyphs as the edit window draws them: the outline in font units with
// the origin at x = 0, the advance line at the advance of the glyph whose
// metrics apply.
std::vector<TPicture> Pictures(const TTrueTypeFont& Font) {
  std::vector<TPicture> out(Font.GlyphCount());
  for (size_t g = 0; g < Font.GlyphCount(); ++g) {
    const TOutlineBase* o = Font.Outlines.Items(g);
    o->AddTransformedContours(out[g].Points, TOutlineTransform{});
    int source = Font.Outlines.FindMetricsSource(int(g));
    if (source < 0) source = int(g);
    out[g].Advance = Font.Hmtx()->AdvanceWidth(source);
    out[g].Composite = o->GetKind() == okComposite;
    out[g].Scaled = HasScaledMember(o);
  }
  return out;
}

// Every difference between the pictures and FreeType's unscaled, unhinted
// glyphs of File, "" when there is none.
std::string CompareWithFreeType(const std::vector<TPicture>& Pictures, const std::string& File) {
  FT_Library lib;
  if (FT_Init_FreeType(&lib) != 0) return "FreeType does not start";
  FT_Face face;
  if (FT_New_Face(lib, File.c_str(), 0, &face) != 0) {
    FT_Done_FreeType(lib);
    return "FreeType cannot open the saved font";
  }
  std::string diff;
  long differing = 0;
  for (FT_Long g = 0; g < face->num_glyphs && size_t(g) < Pictures.size(); ++g) {
    if (FT_Load_Glyph(face, FT_UInt(g), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
    const FT_Outline& ft = face->glyph->outline;
    const TPicture& p = Pictures[size_t(g)];
    std::vector<std::pair<double, double>> ours;
    for (const TContour& c : p.Points)
      for (const TTrueTypePoint& q : c.Points) ours.push_back({q.X, q.Y});
    std::string what;
    if (face->glyph->metrics.horiAdvance != p.Advance)
      what = "advance " + std::to_string(p.Advance) + ", FreeType " + std::to_string(face->glyph->metrics.horiAdvance);
    else if (size_t(ft.n_points) != ours.size())
      what = std::to_string(ours.size()) + " points, FreeType " + std::to_string(ft.n_points);
    // Members' offsets and points are rounded separately in the file; a
    // scaled member's points are rounded by FreeType after its matrix.
    const double tolerance = p.Scaled ? 1.5 : p.Composite ? 1.0 : 0.0;
    for (size_t i = 0; what.empty() && i < ours.size(); ++i) {
      const double dx = std::fabs(double(ft.points[i].x) - RoundHalfUp(ours[i].first));
      const double dy = std::fabs(double(ft.points[i].y) - RoundHalfUp(ours[i].second));
      if (dx > tolerance || dy > tolerance)
        what = "point " + std::to_string(i) + " at (" + std::to_string(ours[i].first) + ", " +
               std::to_string(ours[i].second) + "), FreeType (" + std::to_string(ft.points[i].x) + ", " +
               std::to_string(ft.points[i].y) + ")";
    }
    if (!what.empty() && differing++ < 5) diff += "glyph " + std::to_string(g) + ": " + what + "\n";
  }
  if (differing) diff += std::to_string(differing) + " glyphs differ";
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return diff;
}

}  // namespace

TEST(TransformAndSave, WhatTheEditorShowsIsWhatFreeTypeDrawsAfterTheSave) {
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << kDejaVu << " is not installed";
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  TTrueTypeFontManager m;
  LoadFontWithSettings(m.Font(), kDejaVu, settings);

  // A program that moves every left edge: Scale 150 % about the centre, then
  // a fixed width that keeps the glyphs centred.
  TTransformProgram program;
  auto scale = std::make_unique<TTransformFeatureOutlineScale>();
  scale->Horizontal = scale->Vertical = 150;
  program.Add(std::move(scale));
  auto width = std::make_unique<TTransformFeatureMetricsWidth>();
  width->Width = 1400;
  width->Adjust = 0;
  program.Add(std::move(width));
  std::vector<int32_t> range;
  for (int32_t g = 0; g < 700; ++g) range.push_back(g);
  ASSERT_TRUE(RunTransformation(m, program, range));
  FinishTransformation(m);

  // Editor commands on single glyphs: a rotation of every contour, new
  // bearings, a stretch.
  const int a = 68, b = 69, c = 70;  // 'a', 'b', 'c'
  for (int g : {a, b, c}) m.EditWindows().Subscribe(&kWindow, g, [](TGlyphNotification) {});
  for (int g : {a, c}) {
    const auto* simple = dynamic_cast<const TOutlineSimple*>(m.Font().Outlines.Items(size_t(g)));
    ASSERT_TRUE(simple);
    for (size_t k = 0; k < simple->Contours.size(); ++k)
      m.EditWindows().SelectContour(&kWindow, g, int(k));
    m.UpdateSelectionFrame(g);
  }
  m.RotateContours(a, 30);
  m.ChangeBearings(b, -37.4, 812.6);
  m.StretchContours(c, 0.7, 1.2);

  const std::vector<TPicture> shown = Pictures(m.Font());
  const std::string dir = tsytest::MakeTempDir(), file = dir + "/t.ttf";
  m.SaveFontFile(file, settings);
  EXPECT_EQ(CompareWithFreeType(shown, file), "");
  // Saving changed nothing the editor shows.
  const std::vector<TPicture> after = Pictures(m.Font());
  for (size_t g = 0; g < shown.size(); ++g) {
    ASSERT_EQ(after[g].Points, shown[g].Points) << "glyph " << g;
    ASSERT_EQ(after[g].Advance, shown[g].Advance) << "glyph " << g;
  }
  std::filesystem::remove_all(dir);
}

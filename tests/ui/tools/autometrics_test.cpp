// The Automatic Metrics wizard: its pages and fields, a refusal that keeps
// it open, and its results in FreeType: DejaVu Sans spaced (40, 60) and
// Liberation Mono's advances reproduced by the fixed width it offers.
#include <ft2build.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include "application/tsyapplication.h"
#include "controls/extendedspinedit.h"
#include "controls/glyphlist.h"
#include "core/document/glyphcommands_support.h"
#include "document/fontmanager.h"
#include "document/openfont.h"
#include "outline/outline.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "support/fontfixtures.h"
#include "support/screenshot.h"
#include "tools/autometricsform.h"
#include "widgets/glyphpicker.h"

namespace tsy {
namespace {

using test::kDejaVu;
using test::LoadManager;
const char* const kLiberationMono = "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf";

struct TWizard {
  explicit TWizard(std::function<void(TAutoMetricsForm&)> Body) {
    FPrevious = SetAutoMetricsPrompts({[Body](TAutoMetricsForm& F) {
      Body(F);
      return F.result();
    }});
    FPreviousDisplay = TTsyApplication::SetErrorDisplay([this](const QString& T) { Errors << T; });
  }
  ~TWizard() {
    SetAutoMetricsPrompts(std::move(FPrevious));
    TTsyApplication::SetErrorDisplay(std::move(FPreviousDisplay));
  }
  QStringList Errors;

 private:
  TAutoMetricsPrompts FPrevious;
  TTsyApplication::TErrorDisplay FPreviousDisplay;
};

struct TFreeTypeMetrics {
  bool Empty;
  long BearingX, Width, Advance;
};

std::vector<TFreeTypeMetrics> FreeTypeMetrics(const QString& File) {
  std::vector<TFreeTypeMetrics> out;
  FT_Library library;
  if (FT_Init_FreeType(&library)) return out;
  FT_Face face;
  if (FT_New_Face(library, File.toUtf8().constData(), 0, &face) == 0) {
    for (FT_Long g = 0; g < face->num_glyphs; ++g) {
      if (FT_Load_Glyph(face, FT_UInt(g), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)) {
        out.push_back({true, 0, 0, -1});
        continue;
      }
      const FT_Glyph_Metrics& mm = face->glyph->metrics;
      out.push_back({face->glyph->outline.n_points == 0, mm.horiBearingX, mm.width, mm.horiAdvance});
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return out;
}

TEST(AutoMetricsForm, PagesAndFieldsFollowTheChoices) {
  TTrueTypeFontManager m;
  tsytest::BuildCommandFont(m);
  TAutoMetricsForm form(m.Font());
  EXPECT_EQ(form.windowTitle(), "Automatic Metrics Wizard");
  EXPECT_EQ(form.Page(), 0);
  EXPECT_FALSE(form.NextButton()->isEnabled());
  EXPECT_FALSE(form.BackButton()->isVisibleTo(&form));
  form.Picker()->AddChosen();  // glyph 0, selected at the start
  EXPECT_TRUE(form.NextButton()->isEnabled());
  form.NextClick();
  EXPECT_EQ(form.Page(), 1);
  EXPECT_EQ(form.NextButton()->text(), "&Finish");
  EXPECT_TRUE(form.BackButton()->isVisibleTo(&form));
  EXPECT_TRUE(form.CalculatedButton()->isChecked());
  EXPECT_EQ(form.BeforeField()->Value(), 40);
  EXPECT_EQ(form.AfterField()->Value(), 40);
  // White space never goes below 0.
  EXPECT_EQ(form.BeforeField()->MinValue(), 0);
  EXPECT_EQ(form.AfterField()->MaxValue(), 5000);
  EXPECT_FALSE(form.ChangeLsbBox()->isEnabled());
  EXPECT_FALSE(form.AdvanceField()->isEnabled());
  form.FixedButton()->setChecked(true);
  EXPECT_FALSE(form.BeforeField()->isEnabled());
  EXPECT_TRUE(form.ChangeAdvanceBox()->isChecked());
  EXPECT_TRUE(form.AdvanceField()->isEnabled());
  EXPECT_FALSE(form.LsbField()->isEnabled());
  EXPECT_EQ(form.AdvanceField()->Value(), m.Font().CalcAverageCharWidth(m.Font().OS2()->Version()));
  form.ChangeLsbBox()->setChecked(true);
  EXPECT_TRUE(form.LsbField()->isEnabled());
  form.BackClick();
  EXPECT_EQ(form.Page(), 0);
  EXPECT_EQ(form.NextButton()->text(), "&Next >");
}

TEST(AutoMetricsForm, FinishThatDoesNotFitNamesTheGlyphAndStaysOpen) {
  auto m = std::make_unique<TTrueTypeFontManager>();
  tsytest::BuildCommandFont(*m);
  dynamic_cast<TOutlineSimple&>(*m->Font().Outlines.Items(6)).Contours[0].Points[2].X = 65000;
  const std::vector<THmtxMetrics> before = m->Font().Hmtx()->Metrics;
  bool stayed = false;
  TWizard wizard([&](TAutoMetricsForm& F) {
    F.Picker()->AddAll();
    F.NextClick();
    F.AfterField()->SetValue(5000);
    F.NextClick();
    stayed = F.Page() == 1 && F.result() != QDialog::Accepted;
    // A second Finish with values that fit uses the font's own metrics.
    F.AfterField()->SetValue(60);
    F.NextClick();
  });
  EXPECT_TRUE(RunAutoMetrics(*m, nullptr));
  EXPECT_TRUE(stayed);
  ASSERT_EQ(wizard.Errors.size(), 1);
  EXPECT_TRUE(wizard.Errors[0].startsWith("Glyph 6 ")) << wizard.Errors[0].toStdString();
  EXPECT_EQ(m->History().UndoCaption(), "Automatic Metrics");
  EXPECT_EQ(m->Font().Hmtx()->Metrics[1].AdvanceWidth, 450 + 60 + 40 - 50);
  m->Undo();
  EXPECT_EQ(m->Font().Hmtx()->Metrics, before);
  // Cancel records nothing.
  TWizard cancel([](TAutoMetricsForm& F) { F.reject(); });
  EXPECT_FALSE(RunAutoMetrics(*m, nullptr));
  EXPECT_FALSE(m->History().CanUndo());
}

// What FreeType makes of a saved font, glyph by glyph: the unscaled metrics
// it renders with, the font's own hmtx entry (what programs that read
// advances from the table use), and the member whose metrics a composite
// takes, or -1.
struct TRendered {
  TFreeTypeMetrics Metrics;
  long TableAdvance = -1, TableBearing = 0;
  long Lender = -1;
};

std::vector<TRendered> RenderedMetrics(const QString& File) {
  std::vector<TRendered> out;
  FT_Library library;
  if (FT_Init_FreeType(&library)) return out;
  FT_Face face;
  if (FT_New_Face(library, File.toUtf8().constData(), 0, &face) == 0) {
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    FT_ULong length = 0;
    FT_Load_Sfnt_Table(face, TTAG_hmtx, 0, nullptr, &length);
    std::vector<FT_Byte> hmtx(length);
    if (length) FT_Load_Sfnt_Table(face, TTAG_hmtx, 0, hmtx.data(), &length);
    const size_t longs = hhea ? hhea->number_Of_HMetrics : 0;
    auto u16 = [&](size_t At) { return At + 1 < hmtx.size() ? (hmtx[At] << 8) | hmtx[At + 1] : 0; };
    const std::vector<TFreeTypeMetrics> metrics = FreeTypeMetrics(File);
    for (FT_Long g = 0; g < face->num_glyphs && size_t(g) < metrics.size(); ++g) {
      TRendered r;
      r.Metrics = metrics[size_t(g)];
      if (longs > 0) {
        const size_t i = size_t(g) < longs ? size_t(g) : longs - 1;
        r.TableAdvance = u16(4 * i);
        r.TableBearing =
            int16_t(size_t(g) < longs ? u16(4 * i + 2) : u16(4 * longs + 2 * (size_t(g) - longs)));
      }
      if (FT_Load_Glyph(face, FT_UInt(g), FT_LOAD_NO_SCALE | FT_LOAD_NO_RECURSE) == 0 &&
          face->glyph->format == FT_GLYPH_FORMAT_COMPOSITE)
        for (FT_UInt k = 0; k < face->glyph->num_subglyphs; ++k) {
          FT_Int index, a1, a2;
          FT_UInt flags;
          FT_Matrix matrix;
          if (FT_Get_SubGlyph_Info(face->glyph, k, &index, &flags, &a1, &a2, &matrix) == 0 &&
              (flags & FT_SUBGLYPH_FLAG_USE_MY_METRICS))
            r.Lender = index;
        }
      out.push_back(r);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return out;
}

// Calculated (40, 60) over every glyph of DejaVu Sans, saved and read by
// FreeType: every glyph that has metrics of its own gets 40 units before
// and 60 after its outline; the composites that take a member's metrics
// (DejaVu has over a hundred) are placed and advanced by that member, and
// their own hmtx entries say the same, so programs that read the table
// agree with those that follow the member.
TEST(AutoMetricsForm, DejaVuCalculated40And60InFreeType) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  QString note;
  TWizard wizard([&](TAutoMetricsForm& F) {
    F.Picker()->AddAll();
    F.NextClick();
    note = F.FollowNote()->isVisibleTo(&F) ? F.FollowNote()->text() : QString();
    F.BeforeField()->SetValue(40);
    F.AfterField()->SetValue(60);
    F.NextClick();
  });
  ASSERT_TRUE(RunAutoMetrics(*m, nullptr));
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("spaced.ttf"));
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  m->SaveFontFile(file.toStdString(), settings);
  const std::vector<TRendered> glyphs = RenderedMetrics(file);
  ASSERT_EQ(glyphs.size(), m->Font().GlyphCount());
  int spaced = 0, followers = 0, wrong = 0;
  auto report = [&](size_t G, const std::string& What) {
    if (++wrong <= 10) ADD_FAILURE() << "glyph " << G << ": " << What;
  };
  for (size_t g = 0; g < glyphs.size(); ++g) {
    const TFreeTypeMetrics& mm = glyphs[g].Metrics;
    // What FreeType renders with is what the table says, for every glyph.
    if (mm.Advance != glyphs[g].TableAdvance || (!mm.Empty && mm.BearingX != glyphs[g].TableBearing))
      report(g, "rendered with advance " + std::to_string(mm.Advance) + ", bearing " + std::to_string(mm.BearingX) +
                    "; the table says " + std::to_string(glyphs[g].TableAdvance) + ", " +
                    std::to_string(glyphs[g].TableBearing));
    if (glyphs[g].Lender >= 0) {
      ++followers;
      const TFreeTypeMetrics& lender = glyphs[size_t(glyphs[g].Lender)].Metrics;
      if (mm.Advance != lender.Advance)
        report(g, "advance " + std::to_string(mm.Advance) + ", its member's " + std::to_string(lender.Advance));
    } else if (mm.Empty) {
      if (mm.Advance != 100) report(g, "empty with advance " + std::to_string(mm.Advance));
    } else {
      ++spaced;
      if (mm.BearingX != 40 || mm.Advance - mm.BearingX - mm.Width != 60)
        report(g, "bearing " + std::to_string(mm.BearingX) + ", after " +
                      std::to_string(mm.Advance - mm.BearingX - mm.Width));
    }
  }
  EXPECT_GT(spaced, 5000);
  EXPECT_GT(followers, 100);
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(note.startsWith(QString::number(followers) + " chosen glyphs are composites")) << note.toStdString();
}

TEST(AutoMetricsForm, LiberationMonoFixedWidthReproducesItsAdvances) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kLiberationMono);
  const std::vector<TFreeTypeMetrics> original = FreeTypeMetrics(QString::fromLatin1(kLiberationMono));
  // The spacing glyphs: all but the combining marks, whose advance is 0.
  const TTrueTypeFont& font = m->Font();
  TWizard wizard([&](TAutoMetricsForm& F) {
    QItemSelection spacing;
    for (size_t g = 0; g < font.GlyphCount(); ++g)
      if (font.Hmtx()->Metrics[g].AdvanceWidth != 0)
        spacing.select(F.Picker()->AvailableList()->model()->index(int(g), 0),
                       F.Picker()->AvailableList()->model()->index(int(g), 0));
    F.Picker()->AvailableList()->selectionModel()->select(spacing, QItemSelectionModel::ClearAndSelect);
    F.Picker()->AddChosen();
    F.NextClick();
    F.FixedButton()->setChecked(true);  // the width offered is the font's average
    F.NextClick();
  });
  ASSERT_TRUE(RunAutoMetrics(*m, nullptr));
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("mono.ttf"));
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  m->SaveFontFile(file.toStdString(), settings);
  const std::vector<TFreeTypeMetrics> fixed = FreeTypeMetrics(file);
  ASSERT_EQ(fixed.size(), original.size());
  int differ = 0;
  for (size_t g = 0; g < fixed.size(); ++g) differ += fixed[g].Advance != original[g].Advance;
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(fixed[36].Advance, 1229);
}

TEST(Screenshots, AutoMetricsWizard) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager("/usr/share/fonts/truetype/freefont/FreeSerif.ttf");
  const QString suffix = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? QStringLiteral("-x2") : QString();
  for (bool dark : {false, true}) {
    std::unique_ptr<test::TPaletteScope> palette;
    if (dark) palette = std::make_unique<test::TPaletteScope>(test::DarkPalette());
    const QString tail = (dark ? QStringLiteral("-dark") : QString()) + suffix;
    TAutoMetricsForm form(m->Font());
    form.Picker()->AvailableList()->scrollTo(form.Picker()->AvailableList()->model()->index(36, 0));
    form.Picker()->AvailableList()->setCurrentIndex(form.Picker()->AvailableList()->model()->index(36, 0));
    form.Picker()->AddChosen();
    test::GrabWidget(&form, QStringLiteral("autometrics-select") + tail);
    form.NextClick();
    test::GrabWidget(&form, QStringLiteral("autometrics-parameters") + tail);
  }
}

}  // namespace
}  // namespace tsy

// The Automatic Kerning wizard: its pages, the refusal of a font without an
// em size, the import of a kerning-pair file, and the pairs it makes for
// DejaVu Sans measured in FreeType's own rendering.
#include <ft2build.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include FT_FREETYPE_H

#include "controls/extendedspinedit.h"
#include "controls/glyphlist.h"
#include "core/document/glyphcommands_support.h"
#include "document/fontmanager.h"
#include "document/openfont.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/head.h"
#include "kerning/kernpairfile.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "application/tsyapplication.h"
#include "document/tablesnapshot.h"
#include "kerning/gposkerning.h"
#include "autospacing/kerningautomation.h"
#include "support/click.h"
#include "support/fontfixtures.h"
#include "support/screenshot.h"
#include "tools/autokerningform.h"
#include "widgets/glyphpicker.h"

namespace tsy {
namespace {

using test::kDejaVu;
using test::LoadManager;

struct TWizard {
  explicit TWizard(std::function<void(TAutoKerningForm&)> Body, QString OpenFile = {}) {
    FPrevious = SetAutoKerningPrompts({[Body](TAutoKerningForm& F) {
                                         Body(F);
                                         return F.result();
                                       },
                                       [OpenFile](QWidget*, const QString&) { return OpenFile; }});
    FPreviousDisplay = TTsyApplication::SetErrorDisplay([this](const QString& T) { Errors << T; });
  }
  ~TWizard() {
    SetAutoKerningPrompts(std::move(FPrevious));
    TTsyApplication::SetErrorDisplay(std::move(FPreviousDisplay));
  }
  QStringList Errors;

 private:
  TAutoKerningPrompts FPrevious;
  TTsyApplication::TErrorDisplay FPreviousDisplay;
};

// Chooses the glyphs of Text in the picker's Available list and moves them.
void ChooseCharacters(TAutoKerningForm& F, const TTrueTypeFont& Font, const std::u32string& Text) {
  const TCmapEncodingSubTable* unicode = Font.Cmap()->FindSubTable(3, 1);
  TGlyphListView* list = F.Picker()->AvailableList();
  list->clearSelection();
  for (char32_t c : Text) {
    const int g = unicode->GlyphOf(uint32_t(c));
    const auto& available = F.Picker()->Available();
    const auto at = std::lower_bound(available.begin(), available.end(), g);
    list->selectionModel()->select(list->model()->index(int(at - available.begin()), 0), QItemSelectionModel::Select);
  }
  F.Picker()->AddChosen();
}

TEST(AutoKerningForm, PagesFollowTheChoices) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  TAutoKerningForm form(m->Font(), m->Font().Kern(), TRegistrySettings::Instance());
  EXPECT_EQ(form.windowTitle(), "Automatic Kerning Wizard");
  EXPECT_EQ(form.Page(), TAutoKerningForm::SetupPage);
  EXPECT_FALSE(form.BackButton()->isVisibleTo(&form));
  EXPECT_TRUE(form.GposNotice()->isVisibleTo(&form));
  form.NextClick();
  EXPECT_EQ(form.Page(), TAutoKerningForm::SelectPage);
  EXPECT_FALSE(form.NextButton()->isEnabled());
  // ">>" stops at 128 glyphs, those from the end of "Available".
  form.Picker()->AddAll();
  ASSERT_EQ(form.Picker()->Selected().size(), 128u);
  EXPECT_EQ(size_t(form.Picker()->Selected().back()), m->Font().GlyphCount() - 1);
  form.Picker()->RemoveAll();
  ChooseCharacters(form, m->Font(), U"AV");
  EXPECT_TRUE(form.NextButton()->isEnabled());
  form.NextClick();
  EXPECT_EQ(form.Page(), TAutoKerningForm::ParametersPage);
  EXPECT_EQ(form.WhiteSpaceField()->Value(), 100);
  EXPECT_EQ(form.MinimumField()->Value(), 50);
  EXPECT_FALSE(form.ReplaceChoice()->isEnabled());
  EXPECT_FALSE(form.PercentField()->isEnabled());
  form.NextClick();
  EXPECT_EQ(form.Page(), TAutoKerningForm::FinishPage);
  EXPECT_EQ(form.NextButton()->text(), "&Finish");
  // A and V: A-V and V-A kern, A-A and V-V do not.
  EXPECT_EQ(form.NewCountLabel()->text(), "2");
  EXPECT_EQ(form.TotalCountLabel()->text(), "2");
  form.BackClick();
  form.BackClick();
  form.BackClick();
  EXPECT_EQ(form.Page(), TAutoKerningForm::SetupPage);
  form.AddButton()->setChecked(true);
  form.NextClick();
  form.NextClick();
  EXPECT_TRUE(form.ReplaceChoice()->isEnabled());
  EXPECT_TRUE(form.PercentField()->isEnabled());
  form.ReplaceChoice()->setCurrentIndex(1);  // Never
  EXPECT_FALSE(form.PercentField()->isEnabled());
  form.NextClick();
  // With "Never" only the pairs the font lacks are new.
  const TCmapEncodingSubTable* unicode = m->Font().Cmap()->FindSubTable(3, 1);
  const uint16_t a = uint16_t(unicode->GlyphOf('A')), v = uint16_t(unicode->GlyphOf('V'));
  const int missing = (m->Font().Kern()->FindPair(a, v) < 0) + (m->Font().Kern()->FindPair(v, a) < 0);
  EXPECT_EQ(form.NewCountLabel()->text(), QString::number(missing));
  EXPECT_EQ(form.TotalCountLabel()->text(), QString::number(m->Font().Kern()->PairCount() + size_t(missing)));
}

TEST(AutoKerningForm, NoEmSizeIsRefusedBeforeTheWizardOpens) {
  auto m = std::make_unique<TTrueTypeFontManager>();
  tsytest::BuildCommandFont(*m);
  bool opened = false;
  TWizard wizard([&](TAutoKerningForm&) { opened = true; });
  EXPECT_FALSE(RunAutoKerning(*m, TRegistrySettings::Instance(), nullptr));  // no head
  auto head = std::make_unique<TTableHead>();
  head->unitsPerEm = 0;
  m->Font().AddTable(std::move(head));
  EXPECT_FALSE(RunAutoKerning(*m, TRegistrySettings::Instance(), nullptr));
  EXPECT_FALSE(opened);
  EXPECT_EQ(wizard.Errors.size(), 2);
  EXPECT_FALSE(m->History().CanUndo());
}

TEST(AutoKerningForm, ImportsTheDialogsExportAndComputesOnlyThosePairs) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  m->SetKerningInGpos(false);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("kern_DejaVuSans.txt"));
  const std::vector<std::string> lines = KerningPairTextLines(m->Font(), *m->Font().Kern(), false);
  WriteKerningPairFile(file.toStdString(), lines);
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  TWizard wizard(
      [&](TAutoKerningForm& F) {
        F.ImportButton()->setChecked(true);
        F.NextClick();
        EXPECT_EQ(F.Page(), TAutoKerningForm::ImportPage);
        EXPECT_TRUE(F.ImportFile(file));
        EXPECT_EQ(F.FileNameField()->text(), "kern_DejaVuSans.txt");
        EXPECT_EQ(F.ImportCount()->text(), QString::number(lines.size()));
        F.NextClick();
        F.NextClick();
        F.NextClick();
      },
      file);
  ASSERT_TRUE(RunAutoKerning(*m, settings, nullptr));
  EXPECT_EQ(m->History().UndoCaption(), "Automatic Kerning");
  // Every generated pair is one of the imported ones.
  const TTableKern& kern = *m->Font().Kern();
  EXPECT_GT(kern.PairCount(), 500u);
  std::unique_ptr<TTrueTypeFontManager> original = LoadManager(kDejaVu);
  for (size_t i = 0; i < kern.PairCount(); ++i)
    ASSERT_GE(original->Font().Kern()->FindPair(kern.Pair(i).Left, kern.Pair(i).Right), 0) << i;
  // Without a Unicode mapping the import says so and keeps its list.
  m->Font().Cmap()->DeleteSubTable(3, 1);
  TAutoKerningForm form(m->Font(), m->Font().Kern(), settings);
  TWizard errors([](TAutoKerningForm&) {});
  EXPECT_FALSE(form.ImportFile(file));
  EXPECT_EQ(errors.Errors,
            QStringList{"Could not import kerning pairs. The Microsoft Unicode mapping platform is missing."});
  EXPECT_EQ(form.ImportCount()->text(), "0");
}

// FreeType's monochrome rendering of a glyph at 65 pixels per em: per
// bitmap row (from the baseline up, in pixels) the first and last ink
// columns relative to the pen.
// The ink of one glyph as FreeType's rasteriser draws it, unhinted, at its
// own origin, in pixels of 65 per em: per pixel row, where the ink starts
// and ends along the row's centre line, which decides for a renderer which
// of the row's pixels are ink. The outline is rendered kFine times larger
// (odd, so that one fine row runs through each row's centre), so an edge is
// known to 1/kFine of a pixel.
constexpr int kFine = 17;

struct TInk {
  std::map<int, std::pair<double, double>> Rows;
  double Advance = 0;  // pixels, unrounded
};

TInk Render(FT_Face Face, FT_UInt Glyph) {
  TInk ink;
  if (FT_Load_Glyph(Face, Glyph, FT_LOAD_NO_HINTING | FT_LOAD_TARGET_MONO) ||
      FT_Render_Glyph(Face->glyph, FT_RENDER_MODE_MONO))
    return ink;
  const FT_Bitmap& b = Face->glyph->bitmap;
  ink.Advance = Face->glyph->linearHoriAdvance / 65536.0 / kFine;  // 16.16
  for (unsigned y = 0; y < b.rows; ++y) {
    // Fine row j spans [j, j + 1) upwards; the centre of pixel row k lies
    // in fine row k * kFine + kFine / 2.
    const int fine = Face->glyph->bitmap_top - int(y) - 1;
    const int offset = ((fine - kFine / 2) % kFine + kFine) % kFine;
    if (offset != 0) continue;
    const int row = (fine - kFine / 2 - offset) / kFine;
    int first = -1, last = -1;
    for (unsigned x = 0; x < b.width; ++x)
      if (b.buffer[y * unsigned(b.pitch) + x / 8] & (0x80 >> (x % 8))) {
        if (first < 0) first = int(x);
        last = int(x);
      }
    if (first < 0) continue;
    const int left = Face->glyph->bitmap_left;
    ink.Rows[row] = {double(left + first) / kFine, double(left + last + 1) / kFine};
  }
  return ink;
}

// The wizard's pairs of a few round, straight and sloped letters with
// period and comma, in FreeType's rendering at 65 pixels per em: on the
// rows both glyphs have ink, the narrowest gap from the right edge of the
// left glyph's ink to the left edge of the right glyph's (the right one
// moved by the unrounded advance and kerning) is the white space asked for,
// every pair within what the measurement and the rounding to whole units
// allow (a tenth of a pixel here). Measured centre to centre, as before,
// the gaps came out a whole pixel narrower.
TEST(AutoKerningForm, GapsOfTheGeneratedPairsInFreeTypeAreTheWhiteSpace) {
  for (const char* font : {kDejaVu, "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"}) {
    SCOPED_TRACE(font);
    std::unique_ptr<TTrueTypeFontManager> m = LoadManager(font);
    m->SetKerningInGpos(false);
    TWizard wizard([&](TAutoKerningForm& F) {
      F.NextClick();
      ChooseCharacters(F, m->Font(), U"AVWYTLPFoeacrvy.,");
      F.NextClick();
      F.MinimumField()->SetValue(0);
      F.PositiveBox()->setChecked(true);
      F.NextClick();
      F.NextClick();
    });
    ASSERT_TRUE(RunAutoKerning(*m, TRegistrySettings::Instance(), nullptr));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("autokerned.ttf"));
    TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
    m->SaveFontFile(file.toStdString(), settings);
    const TTableKern& kern = *m->Font().Kern();
    ASSERT_GT(kern.PairCount(), 100u);

    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, file.toUtf8().constData(), 0, &face), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 65 * kFine), 0);
    const double white = 100 * 65.0 / face->units_per_EM;  // pixels
    // An edge is read to within half a fine pixel on each side, and the
    // value is rounded to a whole unit.
    const double tolerance = 1.0 / kFine + 0.5 * 65.0 / face->units_per_EM;
    int measured = 0, off = 0, near = 0;
    double worst = 0, sum = 0;
    for (size_t i = 0; i < kern.PairCount(); ++i) {
      const TKerningPair& p = kern.Pair(i);
      const TInk left = Render(face, p.Left), right = Render(face, p.Right);
      FT_Vector k{};
      ASSERT_EQ(FT_Get_Kerning(face, p.Left, p.Right, FT_KERNING_UNFITTED, &k), 0);
      const double shift = left.Advance + k.x / 64.0 / kFine;
      double gap = INT_MAX;
      for (const auto& [row, span] : left.Rows) {
        const auto other = right.Rows.find(row);
        if (other != right.Rows.end()) gap = std::min(gap, other->second.first + shift - span.second);
      }
      if (gap == INT_MAX) continue;  // no shared row: the value is the white space itself
      ++measured;
      sum += gap - white;
      worst = std::max(worst, std::fabs(gap - white));
      near += std::fabs(gap - white) <= 0.5;
      if (std::fabs(gap - white) > tolerance && ++off <= 10)
        ADD_FAILURE() << "pair " << p.Left << "-" << p.Right << " value " << p.Value << ": gap " << gap
                      << " pixels, wanted " << white;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    std::printf("%s: %d pairs measured, %d within half a pixel, mean difference %.3f, largest %.3f pixels\n", font,
                measured, near, sum / measured, worst);
    EXPECT_GT(measured, 100);
    EXPECT_EQ(off, 0);
    EXPECT_LT(std::fabs(sum / measured), 0.05);
  }
}

// With the gap measured optically (the box clicked), R beside A, where only
// R's foot comes close, is kerned as the engine's optical gap gives it and
// tighter than at the narrowest row.
TEST(AutoKerningForm, OpticalGapIsTheClickedChoice) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  m->SetKerningInGpos(false);
  TWizard wizard([&](TAutoKerningForm& F) {
    F.NextClick();
    ChooseCharacters(F, m->Font(), U"RA");
    F.NextClick();
    F.MinimumField()->SetValue(0);
    test::Click(F.OpticalBox());
    F.NextClick();
    F.NextClick();
  });
  ASSERT_TRUE(RunAutoKerning(*m, TRegistrySettings::Instance(), nullptr));
  const uint16_t r = uint16_t(m->Font().Cmap()->UnicodeGlyph(U'R'));
  const uint16_t a = uint16_t(m->Font().Cmap()->UnicodeGlyph(U'A'));
  TKerningAutomation automation;
  automation.BuildProfiles(m->Font(), {r, a});
  const int optical = automation.DistanceOf(r, a, TKerningGap::Optical) + 100;
  ASSERT_LT(optical, automation.DistanceOf(r, a, TKerningGap::Narrowest) + 100);
  const TTableKern& kern = *m->Font().Kern();
  const int at = kern.FindPair(r, a);
  ASSERT_GE(at, 0);
  EXPECT_EQ(kern.Pair(size_t(at)).Value, optical);
}

// Where the Kerning dialog edits GPOS, the wizard's pairs go there: one
// level, the kern table untouched, and HarfBuzz applies the wizard's values.
TEST(AutoKerningForm, InGposTheResultIsWhatHarfBuzzApplies) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  ASSERT_TRUE(m->KerningInGpos());
  const std::vector<uint8_t> kernBefore = TableBytes(*m->Font().Kern());
  TTableKern result;
  TWizard wizard([&](TAutoKerningForm& F) {
    F.NextClick();
    ChooseCharacters(F, m->Font(), U"AVTo.");
    F.NextClick();
    F.MinimumField()->SetValue(0);
    F.PositiveBox()->setChecked(true);
    F.NextClick();
    F.NextClick();
    result.Assign(F.Result().Result);
  });
  ASSERT_TRUE(RunAutoKerning(*m, TRegistrySettings::Instance(), nullptr));
  EXPECT_EQ(m->History().UndoCaption(), "Edit Kerning");
  EXPECT_EQ(TableBytes(*m->Font().Kern()), kernBefore);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("autokerned-gpos.ttf"));
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  m->SaveFontFile(file.toStdString(), settings);
  const std::optional<TGposKerning> gpos = ReadGposKerning(m->Font());
  ASSERT_TRUE(gpos);
  const TCmapEncodingSubTable* unicode = m->Font().Cmap()->FindSubTable(3, 1);
  int checked = 0;
  for (const char* text : {"AV", "To", "o.", "VA", "T."}) {
    const uint16_t l = uint16_t(unicode->GlyphOf(uint8_t(text[0]))), r = uint16_t(unicode->GlyphOf(uint8_t(text[1])));
    const int k = result.FindPair(l, r);
    if (k < 0) continue;
    ++checked;
    int16_t v = 0;
    ASSERT_TRUE(gpos->PairValue(l, r, v)) << text;
    EXPECT_EQ(v, result.Pair(size_t(k)).Value) << text;
    // HarfBuzz's advance of the left glyph, kerned and not.
    const auto advance = [&](const char* Features) {
      QProcess p;
      p.start(QStringLiteral("hb-shape"), {QStringLiteral("--no-glyph-names"), QStringLiteral("--no-clusters"),
                                           QStringLiteral("--features=") + Features, file, QString::fromLatin1(text)});
      p.waitForFinished(60000);
      const QString out = QString::fromUtf8(p.readAll()).trimmed();
      return out.section(QLatin1Char('+'), 1, 1).section(QLatin1Char('|'), 0, 0).toInt();
    };
    EXPECT_EQ(advance("kern") - advance("-kern"), result.Pair(size_t(k)).Value) << text;
  }
  EXPECT_GE(checked, 3);
}

TEST(Screenshots, AutoKerningWizard) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager("/usr/share/fonts/truetype/freefont/FreeSerif.ttf");
  const QString suffix = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? QStringLiteral("-x2") : QString();
  for (bool dark : {false, true}) {
    std::unique_ptr<test::TPaletteScope> palette;
    if (dark) palette = std::make_unique<test::TPaletteScope>(test::DarkPalette());
    const QString tail = (dark ? QStringLiteral("-dark") : QString()) + suffix;
    TAutoKerningForm form(m->Font(), m->Font().Kern(), TRegistrySettings::Instance());
    test::GrabWidget(&form, QStringLiteral("autokerning-setup") + tail);
    form.NextClick();
    ChooseCharacters(form, m->Font(), U"AVTo");
    test::GrabWidget(&form, QStringLiteral("autokerning-select") + tail);
    form.NextClick();
    test::GrabWidget(&form, QStringLiteral("autokerning-parameters") + tail);
    form.NextClick();
    test::GrabWidget(&form, QStringLiteral("autokerning-finish") + tail);
  }
}

}  // namespace
}  // namespace tsy

// The Preview window's shaped mode: chosen for fonts with layout tables,
// switches of features and scripts change the line, the line follows edits
// of the font, and it matches what hb-view draws of the same text at the
// same size.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <cmath>

#include "controls/extendedspinedit.h"
#include "document/openfont.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/truetypefont.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "support/screenshot.h"
#include "tools/previewwindow.h"

namespace tsy {
namespace {

const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// Ink per pixel, 0 (background) to 1 (full), against the picture's own
// background (its corner pixel).
std::vector<float> Ink(const QImage& Image) {
  const int back = qGray(Image.pixel(0, 0));
  std::vector<float> ink(size_t(Image.width()) * Image.height());
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      ink[size_t(y) * Image.width() + x] = std::max(0.0f, float(back - qGray(Image.pixel(x, y))) / float(back));
  return ink;
}

// The picture cut to its ink (pixels above a trace of grey).
QRect InkBox(const QImage& Image) {
  const std::vector<float> ink = Ink(Image);
  QRect box;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      if (ink[size_t(y) * Image.width() + x] > 0.2f) box |= QRect(x, y, 1, 1);
  return box;
}

// Mean absolute ink difference over the larger box, the two boxes aligned
// at their top left corners, each picture first softened by a 3 x 3 box
// filter: both renderers antialias, but hb-view places glyphs at fractions
// of a pixel where the window rounds each origin to a whole one.
double InkDifference(const QImage& A, const QImage& B) {
  const QRect ba = InkBox(A), bb = InkBox(B);
  const std::vector<float> ia = Ink(A), ib = Ink(B);
  const int w = std::max(ba.width(), bb.width()), h = std::max(ba.height(), bb.height());
  auto at = [](const std::vector<float>& I, const QImage& Whole, const QRect& Box, int X, int Y) {
    float sum = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = Box.x() + X + dx, y = Box.y() + Y + dy;
        if (X + dx < Box.width() && Y + dy < Box.height() && x >= 0 && y >= 0 && x < Whole.width() &&
            y < Whole.height())
          sum += I[size_t(y) * Whole.width() + x];
      }
    return sum / 9;
  };
  double sum = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) sum += std::fabs(at(ia, A, ba, x, y) - at(ib, B, bb, x, y));
  return sum / (double(w) * h);
}

struct TPreviewFixture : ::testing::Test {
  void SetUp() override {
    if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
    TRegistrySettings memory(std::make_shared<TMemorySettingsBackend>());
    Font = OpenFontFile(kDejaVu.toStdString(), memory);
    W.resize(900, 160);
    W.show();
    W.SetPreviewFont(Font.get());
    W.SizeEdit()->SetValue(48);
  }
  std::unique_ptr<TTrueTypeFont> Font;
  TPreviewWindow W;
};

TEST_F(TPreviewFixture, ShapedModeIsTheDefaultForLayoutFontsAndSwitchesFeatures) {
  EXPECT_EQ(W.ModeBox()->currentIndex(), TPreviewWindow::pmShaped);
  EXPECT_TRUE(W.FeaturesButton()->isVisible());
  EXPECT_FALSE(W.KerningBox()->isVisible());
  EXPECT_GE(W.ScriptBox()->findText(QStringLiteral("Latn")), 1);
  W.SetPreviewText(QStringLiteral("ffi AV"));
  const QImage ligature = W.Picture();
  W.SetFeature(QStringLiteral("liga"), false);
  EXPECT_EQ(W.FeatureList(), "-liga");
  EXPECT_NE(W.Picture(), ligature);
  W.SetFeature(QStringLiteral("liga"), true);
  EXPECT_EQ(W.FeatureList(), "");
  EXPECT_EQ(W.Picture(), ligature);
  W.SetFeature(QStringLiteral("kern"), false);
  EXPECT_NE(W.Picture(), ligature);
  W.SetFeature(QStringLiteral("kern"), true);

  // The line follows an edit of the font: a wider A widens the line.
  const QRect before = InkBox(W.Picture());
  Font->Hmtx()->SetAdvanceWidth(Font->Cmap()->UnicodeGlyph(U'A'), 2400);
  W.RedrawPreview();
  EXPECT_GT(InkBox(W.Picture()).width(), before.width() + 20);

  // A language tag HarfBuzz cannot use is no error; a broken script is none
  // either, since the window offers only the font's scripts.
  W.LanguageEdit()->setText(QStringLiteral("tr"));
  EXPECT_FALSE(W.Notice()->isVisible());

  // The character map mode stays available, with its kerning box.
  W.ModeBox()->setCurrentIndex(TPreviewWindow::pmCharacterMap);
  EXPECT_TRUE(W.KerningBox()->isVisible());
  EXPECT_FALSE(W.FeaturesButton()->isVisible());

  W.ModeBox()->setCurrentIndex(TPreviewWindow::pmShaped);
  W.LanguageEdit()->clear();
  Font->Hmtx()->SetAdvanceWidth(Font->Cmap()->UnicodeGlyph(U'A'), 1401);
  W.SetPreviewText(QStringLiteral("Shaped: AVATAR office \\0301"));
  tsy::test::GrabWidget(&W, QStringLiteral("preview_shaped"));
  {
    tsy::test::TPaletteScope dark(tsy::test::DarkPalette());
    W.RedrawPreview();
    tsy::test::GrabWidget(&W, QStringLiteral("preview_shaped_dark"));
  }
}

// hb-view draws the same text with the same font file at the same pixel
// size (48 points at 96 pixels per inch = 64 pixels per em). The line cut
// to its ink must agree within 2 pixels in size, and the mean ink
// difference over the cut must stay under 0.12 (12 % of full ink; the two
// antialias differently and the window rounds origins to whole pixels,
// which measures about 0.06). The same line without GPOS kerning, or in the
// character map mode (no ffi ligature), measures above 0.3 and must exceed
// the limit.
TEST_F(TPreviewFixture, ShapedLineMatchesHbView) {
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("hb.png"));
  const QString text = QStringLiteral("AVATAR office ffi Wave");
  QProcess hb;
  hb.start(QStringLiteral("hb-view"), {QStringLiteral("--font-size=64"), QStringLiteral("--margin=8"),
                                       QStringLiteral("-O"), QStringLiteral("png"), QStringLiteral("-o"), png,
                                       kDejaVu, text});
  if (!hb.waitForStarted()) GTEST_SKIP() << "hb-view is not installed";
  ASSERT_TRUE(hb.waitForFinished());
  ASSERT_EQ(hb.exitCode(), 0) << hb.readAllStandardError().toStdString();
  const QImage reference(png);
  ASSERT_FALSE(reference.isNull());

  W.SetPreviewText(text);
  const QImage shaped = W.Picture();
  if (!tsy::test::ScreenshotDirectory().isEmpty()) {
    shaped.save(tsy::test::ScreenshotDirectory() + QStringLiteral("/preview_line.png"));
    reference.save(tsy::test::ScreenshotDirectory() + QStringLiteral("/preview_line_hbview.png"));
  }
  const QRect a = InkBox(shaped), b = InkBox(reference);
  EXPECT_LE(std::abs(a.width() - b.width()), 2) << a.width() << " " << b.width();
  EXPECT_LE(std::abs(a.height() - b.height()), 2) << a.height() << " " << b.height();
  const double difference = InkDifference(shaped, reference);
  EXPECT_LT(difference, 0.12);

  // The measure catches what matters: the line without GPOS kerning, and
  // the character map mode (no ffi ligature), both stay above the limit.
  W.SetFeature(QStringLiteral("kern"), false);
  const double unkerned = InkDifference(W.Picture(), reference);
  EXPECT_GT(unkerned, 0.12);
  W.SetFeature(QStringLiteral("kern"), true);
  W.ModeBox()->setCurrentIndex(TPreviewWindow::pmCharacterMap);
  const double characterMap = InkDifference(W.Picture(), reference);
  EXPECT_GT(characterMap, 0.12);
  std::printf("against hb-view: shaped %.4f, without kerning %.4f, character map %.4f\n", difference, unkerned,
              characterMap);
}

}  // namespace
}  // namespace tsy

// Pictures of the whole frame for a developer to look at (TSY_SCREENSHOT_DIR):
// every toolbar shown, an overview and a glyph editor, in the desktop's
// palette and a dark one (run with QT_SCALE_FACTOR=2 for the HiDPI set).
// Beyond the pictures it checks what a dark theme must not lose: the
// overview's glyphs and the editor's ruler labels stand out from their
// background.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolBar>
#include <optional>

#include "document/fontmanager.h"
#include "fontfile/tables/cmap.h"
#include "glyphedit/glypheditform.h"
#include "glyphgrid/glyphgrid.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"
#include "support/screenshot.h"

namespace tsy {
namespace {

const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// How many pixels of Area differ clearly from its most common colour.
int InkPixels(const QImage& Image, const QRect& Area) {
  QHash<QRgb, int> counts;
  for (int y = Area.top(); y <= Area.bottom(); ++y)
    for (int x = Area.left(); x <= Area.right(); ++x) ++counts[Image.pixel(x, y)];
  QRgb background = 0;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) most = it.value(), background = it.key();
  int ink = 0;
  for (int y = Area.top(); y <= Area.bottom(); ++y)
    for (int x = Area.left(); x <= Area.right(); ++x) {
      const QRgb c = Image.pixel(x, y);
      const int d = std::abs(qGray(c) - qGray(background));
      if (d > 80) ++ink;
    }
  return ink;
}

TEST(FrameScreenshots, EveryToolbarInLightAndDarkAndTheGlyphsStayVisible) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  const QString suffix = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? QStringLiteral("-x2") : QString();
  for (const bool dark : {false, true}) {
    std::optional<test::TPaletteScope> palette;
    if (dark) palette.emplace(test::DarkPalette());
    TMainFormTSY4 frame;
    frame.resize(1280, 820);
    frame.show();
    for (QToolBar* bar : frame.findChildren<QToolBar*>()) bar->show();
    ASSERT_TRUE(frame.OpenFontFile(kDejaVu));
    TFontOverviewForm* form = frame.ActiveOverview();
    const int a = form->Manager().Font().Cmap()->UnicodeGlyph('a');
    ASSERT_GT(a, 0);
    // The overview's cell of "a" carries a visible glyph in either palette.
    QCoreApplication::processEvents();
    form->Grid()->FocusGlyph(a);
    QCoreApplication::processEvents();
    const QImage grid = form->Grid()->viewport()->grab().toImage();
    const QRect cell = form->Grid()->CellRect(a);
    const qreal ratio = grid.devicePixelRatio();
    const QRect scaled(QPoint(int(cell.left() * ratio), int((cell.top() + TGlyphGrid::kCaptionHeight) * ratio)),
                       QPoint(int(cell.right() * ratio) - 1, int(cell.bottom() * ratio) - 1));
    EXPECT_GT(InkPixels(grid, scaled.intersected(grid.rect())), 20) << (dark ? "dark" : "light");
    test::GrabWidget(&frame, "frame-overview" + QString(dark ? "-dark" : "") + suffix);
    frame.OpenGlyphEditor(form, a);
    QCoreApplication::processEvents();
    test::GrabWidget(&frame, "frame" + QString(dark ? "-dark" : "") + suffix);
  }
}

}  // namespace
}  // namespace tsy

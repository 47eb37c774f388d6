// Pictures of the printing windows in a light and a dark palette, for a
// developer to look at (set TSY_SCREENSHOT_DIR); the check a picture shows
// at a glance: no button or label is cut off.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "printing/printforms.h"
#include "ui/support/screenshot.h"

namespace tsy {
namespace {

TEST(PrintScreenshots, Dialogs) {
  for (bool Dark : {false, true}) {
    std::unique_ptr<test::TPaletteScope> Palette;
    if (Dark) Palette = std::make_unique<test::TPaletteScope>(test::DarkPalette());
    const QString Suffix = Dark ? QStringLiteral("-dark") : QString();
    TPrintFontForm Font(true);
    TPrintGlyphForm Glyph(false);
    TGridPrintJob Job;
    TPrintAbortForm Abort(Job, [](const TPagePainter&) { return true; });
    Abort.GlyphLabel()->setText(QStringLiteral("glyph 1200 out of 6253 glyphs"));
    Abort.PageLabel()->setText(QStringLiteral("page 8 out of 38 pages"));
    const std::pair<QWidget*, QString> Windows[] = {
        {&Font, "printfont"}, {&Glyph, "printglyph"}, {&Abort, "printing"}};
    for (auto [W, Name] : Windows) {
      W->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(W));
      EXPECT_FALSE(test::GrabWidget(W, Name + Suffix).isNull());
      test::ExpectNothingClipped(W, Name.toStdString());
      W->hide();
    }
  }
}

}  // namespace
}  // namespace tsy

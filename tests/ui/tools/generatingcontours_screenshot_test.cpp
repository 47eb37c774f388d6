// A picture of "Generating Contours" part way through a tracing, to look at
// (TSY_SCREENSHOT_DIR), light and dark: the stage text and the Cancel button
// are not cut off.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <memory>

#include "support/screenshot.h"
#include "tools/generatingcontoursform.h"

namespace tsy {
namespace {

TEST(GeneratingContours, Screenshots) {
  TTracePixels pixels;
  pixels.Width = pixels.Height = 4;
  pixels.Rgb.assign(4 * 4 * 3, 255);
  for (bool dark : {false, true}) {
    std::unique_ptr<test::TPaletteScope> scope;
    if (dark) scope = std::make_unique<test::TPaletteScope>(test::DarkPalette());
    // Shown without being run: the worker starts only in exec().
    TGenerateContoursCancelForm form(pixels, TTraceOptions{});
    form.TextLabel()->setText(QStringLiteral("Calculate Glyph Coordinates"));
    form.Bar()->setValue(40);
    form.show();
    test::GrabWidget(&form, dark ? QStringLiteral("generatingcontours_dark") : QStringLiteral("generatingcontours"));
    test::ExpectNothingClipped(&form, dark ? "generatingcontours_dark" : "generatingcontours");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Generating Contours"));
  }
}

}  // namespace
}  // namespace tsy

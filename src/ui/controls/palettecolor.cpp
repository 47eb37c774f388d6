/*
 * Converts a chosen colour to TColor, lets ReadableOnPalette judge it against the palette's Base
 * colour, and converts the result back.
 */
#include "controls/palettecolor.h"

#include "glyphview/layers.h"

namespace tsy {

namespace {

// Red goes in the low byte, green in the next, blue in the third, and alpha is dropped, so (0x12,
// 0x34, 0x56) becomes 0x563412.
TColor ToTColor(const QColor& C) { return TColor(C.red()) | (TColor(C.green()) << 8) | (TColor(C.blue()) << 16); }

QColor ToQ(TColor C) { return QColor(int(C & 0xFF), int((C >> 8) & 0xFF), int((C >> 16) & 0xFF)); }

}  // namespace

QColor ColorOnPalette(const QColor& Chosen, const QPalette& Palette) {
  TViewPalette view;
  view.Window = ToTColor(Palette.color(QPalette::Base));
  return ToQ(ReadableOnPalette(ToTColor(Chosen), view));
}

}  // namespace tsy

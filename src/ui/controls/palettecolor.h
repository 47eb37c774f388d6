#pragma once
// A colour the program or the user chose (a glyph type's caption colour, the
// kerning preview's glyph colours) as it is drawn on a widget's palette: as it
// is on a light window; on a dark one, its counterpart of the same hue with
// the lightness turned around, so navy and black stay readable.
#include <QColor>
#include <QPalette>

namespace tsy {

QColor ColorOnPalette(const QColor& Chosen, const QPalette& Palette);

}  // namespace tsy

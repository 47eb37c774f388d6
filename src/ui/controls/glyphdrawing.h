#pragma once
// Drawing a glyph's outline filled, the one way every window and dialog
// draws glyph pictures: the overview cells, the glyph lists of the dialogs
// and wizards. The scale always comes from GlyphScale, which answers 0 for a
// font without a usable em size instead of dividing by it.
#include <QColor>

class QPainter;

namespace tsy {

class TOutlineBase;
class TTrueTypeFont;

// Pixels per font unit when an em is EmPixels high; 0 without a head table
// or with an unitsPerEm of 0 (nothing is drawn then).
double GlyphScale(const TTrueTypeFont& Font, double EmPixels);

// Fills Outline at Scale with its font-unit origin at (OriginX, Baseline) in
// device pixels (y grows downward on the device).
void DrawGlyphOutline(QPainter& Painter, const TOutlineBase& Outline, double Scale, double OriginX, double Baseline,
                      const QColor& Ink);

// Every glyph's origin is x = 0 of its points, as the rasterizers draw it;
// a composite that takes a member's metrics has that member's origin, which
// is x = 0 of the member's own points, so the same place.
// The advance width of the glyph whose metrics apply; 0 without metrics.
int GlyphAdvance(const TTrueTypeFont& Font, int Glyph);

// A list item's picture of Glyph: Scale from an em of EmShare of the item's
// height, the baseline BaselineShare of the height above the bottom, the
// glyph's origin at OriginX pixels from the item's left.
void DrawGlyphItem(QPainter& Painter, const TTrueTypeFont& Font, int Glyph, int Left, int Top, int Height,
                   double OriginX, const QColor& Ink, double EmShare = 0.65, double BaselineShare = 0.25);

}  // namespace tsy

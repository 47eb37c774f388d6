/*
 * Shapes the whole text once, then turns each glyph's position in font units into pixels at the
 * given size, starting 4 pixels from the left. The pen is kept in font units and every origin is
 * rounded from it, so rounding never drifts along the line. A glyph index the font lacks gets no
 * entry but still moves the pen.
 */
#include "preview/shapedpreview.h"

#include <cmath>

#include "fontfile/tables/head.h"
#include "fontfile/truetypefont.h"

namespace tsy {

TShapedPreviewLine LayoutShapedPreview(TShapingFont& Shaper, const TTrueTypeFont& Font,
                                       const std::u32string& Characters, double SizeInPoints,
                                       const TShapeOptions& Options, int64_t RightEdge) {
  TShapedPreviewLine line;
  const TTableHead* head = Font.Head();
  if (!head || head->unitsPerEm == 0 || Font.Outlines.Count() == 0) return line;
  line.Scale = SizeInPoints * 96.0 / (72.0 * head->unitsPerEm);
  const TShapeResult r = Shaper.ShapeUtf32(Characters, Options);
  int64_t pen = 0;  // font units
  auto pixels = [&](int64_t Units) { return int64_t(std::nearbyint(double(Units) * line.Scale)); };
  for (const TShapedGlyph& g : r.Glyphs) {
    const int64_t x = 4 + pixels(pen + g.XOffset);
    if (x >= RightEdge) break;
    if (g.Glyph < Font.Outlines.Count()) line.Glyphs.push_back({int(g.Glyph), x, pixels(g.YOffset)});
    pen += g.XAdvance;
  }
  line.PenEnd = 4 + pixels(pen);
  return line;
}

}  // namespace tsy

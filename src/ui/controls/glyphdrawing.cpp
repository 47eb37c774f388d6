/*
 * Draws glyph outlines of a TTrueTypeFont with QPainter. GlyphScale turns em pixels into a scale
 * from unitsPerEm. DrawGlyphItem places a glyph in a cell from a height, an em share and a
 * baseline share. DrawGlyphOutline flattens the outline into polygons at device resolution and
 * fills them. GlyphAdvance reads a glyph's advance width, returning 0 for anything that cannot be
 * read.
 */
#include "controls/glyphdrawing.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "common/numeric.h"
#include "document/glyphoverview.h"
#include "fontfile/tables/head.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/truetypefont.h"
#include "outline/hittest.h"
#include "outline/outline.h"

namespace tsy {

double GlyphScale(const TTrueTypeFont& Font, double EmPixels) {
  const TTableHead* head = Font.Head();
  // The negated comparison also yields 0 for a NaN. With 2048 units per em and 32 pixels, the
  // scale is 0.015625.
  if (!head || !(double(head->unitsPerEm) > 0)) return 0;
  return EmPixels / head->unitsPerEm;
}

void DrawGlyphOutline(QPainter& Painter, const TOutlineBase& Outline, double Scale, double OriginX, double Baseline,
                      const QColor& Ink) {
  if (!(Scale > 0) || !std::isfinite(Scale)) return;
  // Curves are flattened in device pixels: on a high-density screen the
  // polygon gets the finer steps the screen can show.
  const QPaintDevice* device = Painter.device();
  // On a ratio-2 screen the zoom and origin are doubled, and the painter is scaled by 0.5 below,
  // so geometry lands at the same logical place with twice the curve detail.
  const double ratio = device ? std::max(1.0, double(device->devicePixelRatioF())) : 1.0;
  TDeviceMapping mapping;
  mapping.Zoom = Scale * ratio;
  mapping.OriginX = int32_t(std::lround(OriginX * ratio));
  mapping.OriginY = int32_t(std::lround(Baseline * ratio));
  TPolyPolyGon polygons;
  BuildOutlinePolygons(Outline, mapping, polygons);
  QPainterPath path;
  // Winding fill so that overlapping contours of the same direction stay filled.
  path.setFillRule(Qt::WindingFill);
  size_t at = 0;
  for (int count : polygons.PolygonCounts) {
    // A count that is not positive or that runs past the points ends the path, and the polygons
    // before it are still drawn.
    if (count <= 0 || at + size_t(count) > polygons.Points.size()) break;
    path.moveTo(polygons.Points[at].X, polygons.Points[at].Y);
    for (int i = 1; i < count; ++i) path.lineTo(polygons.Points[at + size_t(i)].X, polygons.Points[at + size_t(i)].Y);
    path.closeSubpath();
    at += size_t(count);
  }
  Painter.save();
  if (ratio != 1.0) Painter.scale(1 / ratio, 1 / ratio);
  // A zero-width cosmetic pen gives the filled shape a one-pixel edge in the ink colour.
  Painter.setPen(QPen(Ink, 0));
  Painter.setBrush(Ink);
  Painter.drawPath(path);
  Painter.restore();
}

int GlyphAdvance(const TTrueTypeFont& Font, int Glyph) {
  const TTableHmtx* hmtx = Font.Hmtx();
  if (!hmtx || Glyph < 0 || size_t(Glyph) >= Font.GlyphCount()) return 0;
  try {
    // Advances are looked up under MetricsGlyph(Font, Glyph), and any standard exception from the
    // lookup gives 0.
    return hmtx->AdvanceWidth(MetricsGlyph(Font, Glyph));
  } catch (const std::exception&) {
    return 0;
  }
}

void DrawGlyphItem(QPainter& Painter, const TTrueTypeFont& Font, int Glyph, int Left, int Top, int Height,
                   double OriginX, const QColor& Ink, double EmShare, double BaselineShare) {
  if (Glyph < 0 || size_t(Glyph) >= Font.GlyphCount()) return;
  const double scale = GlyphScale(Font, EmShare * Height);
  if (scale <= 0) return;
  const TOutlineBase& outline = *Font.Outlines.Items(size_t(Glyph));
  // With Height 53 and BaselineShare 0.25, the baseline lies round(13.25) = 13 pixels above the
  // bottom, at Top + 40.
  const double baseline = Top + Height - std::round(Height * BaselineShare);
  // The mapping's origin is font x = 0, which is the glyph's origin.
  const double origin = Left + OriginX;
  DrawGlyphOutline(Painter, outline, scale, origin, baseline, Ink);
}

}  // namespace tsy

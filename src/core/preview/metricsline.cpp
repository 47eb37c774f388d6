#include "preview/metricsline.h"

#include <algorithm>
#include <cmath>

#include "fontfile/tables/hmtx.h"
#include "fontfile/truetypefont.h"

namespace tsy {

namespace {

// The ink as the points lie now: the stored box of a glyph record is
// brought up to date only on save, and the window shows every edit at once.
bool InkBox(const TOutlineBase& Outline, TFloatRect& Box) {
  if (Outline.GetKind() == okEmpty) return false;
  TOutlineContours contours;
  Outline.AddTransformedContours(contours, TOutlineTransform{});
  bool any = false;
  for (const TContour& c : contours) any |= c.Count() > 0;
  if (!any) return false;
  Box = GetPointBounds(contours);
  return true;
}

}  // namespace

TMetricsLine LayoutMetricsLine(TShapingFont& Shaper, const TTrueTypeFont& Font, const std::u32string& Characters,
                               const TShapeOptions& Options) {
  TMetricsLine line;
  if (Font.Outlines.Count() == 0) return line;
  const TShapeResult r = Shaper.ShapeUtf32(Characters, Options);
  const TTableHmtx* hmtx = Font.Hmtx();
  int64_t pen = 0;
  for (const TShapedGlyph& s : r.Glyphs) {
    if (s.Glyph < Font.Outlines.Count()) {
      TMetricsGlyph g;
      g.Glyph = int(s.Glyph);
      g.Pen = pen;
      g.Origin = pen + s.XOffset;
      g.OffsetY = s.YOffset;
      g.Advance = s.XAdvance;
      g.HmtxAdvance = hmtx ? hmtx->AdvanceWidth(g.Glyph) : 0;
      g.HasInk = InkBox(*Font.Outlines.Items(size_t(s.Glyph)), g.Ink);
      line.Glyphs.push_back(g);
    }
    pen += s.XAdvance;
  }
  line.Width = pen;
  return line;
}

TMetricsHit HitTestMetricsLine(const TMetricsLine& Line, double X, double Tolerance) {
  TMetricsHit hit;
  const auto& g = Line.Glyphs;
  // Boundaries first: near one, a click means the space between two glyphs.
  for (size_t i = 0; i + 1 < g.size(); ++i) {
    if (std::fabs(X - double(g[i + 1].Pen)) <= Tolerance) return {TMetricsHit::Pair, i};
  }
  for (size_t i = 0; i < g.size(); ++i) {
    const double left = double(g[i].Pen), right = left + double(std::max(g[i].Advance, 0));
    if (X >= left && X < right) return {TMetricsHit::Glyph, i};
  }
  return hit;
}

TGlyphSpacing GlyphSpacing(const TTrueTypeFont& Font, int Glyph) {
  TGlyphSpacing s;
  const TTableHmtx* hmtx = Font.Hmtx();
  if (!hmtx || Glyph < 0 || size_t(Glyph) >= Font.Outlines.Count()) return s;
  s.AdvanceWidth = hmtx->AdvanceWidth(Glyph);
  TFloatRect ink;
  if (InkBox(*Font.Outlines.Items(size_t(Glyph)), ink)) {
    // The points' left edge is where the bearing puts it: the origin is
    // x = 0 of the points.
    s.LeftSideBearing = RoundHalfUp(ink.XMin);
    s.InkWidth = int64_t(RoundHalfUp(ink.XMax)) - s.LeftSideBearing;
  } else {
    s.LeftSideBearing = hmtx->LeftSideBearing(Glyph);
  }
  s.RightSideBearing = s.AdvanceWidth - s.LeftSideBearing - s.InkWidth;
  return s;
}

TGlyphSpacing RespaceGlyph(const TGlyphSpacing& Now, TSpacingField Field, int64_t Value) {
  TGlyphSpacing s = Now;
  switch (Field) {
    case TSpacingField::LeftSideBearing:
      s.AdvanceWidth += Value - Now.LeftSideBearing;
      s.LeftSideBearing = Value;
      break;
    case TSpacingField::AdvanceWidth: s.AdvanceWidth = Value; break;
    case TSpacingField::RightSideBearing: s.AdvanceWidth = Now.LeftSideBearing + Now.InkWidth + Value; break;
  }
  s.RightSideBearing = s.AdvanceWidth - s.LeftSideBearing - s.InkWidth;
  return s;
}

}  // namespace tsy

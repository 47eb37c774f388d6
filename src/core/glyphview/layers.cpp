/*
 * Builds the display lists that paint the glyph edit window, and holds the helpers they share:
 * palette colour fitting, option reading, outline mapping and guideline clipping and hit testing.
 * BuildAidsLayer works on a copy of the options whose grid and guideline colours ColorOnPalette
 * has fitted to the palette. It then adds grid, fixed lines, bearings, guidelines and the outside
 * area, in that order. BuildGlyphLayer finds the outline with SceneOutline, maps it with
 * OutlineMapping and draws it, then the selection marks chosen by the scene's EditMode and
 * EditState. While a drag copy exists, the original is drawn grey under the copy and validation
 * marks are skipped.
 */
#include "glyphview/layers.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "document/editwindowlist.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/os2.h"
#include "fontfile/truetypefont.h"
#include "glyphview/rulers.h"
#include "glyphview/validationbuttons.h"
#include "outline/containers.h"
#include "outline/hittest.h"
#include "outline/outline.h"
#include "settings/registrysettings.h"
#include "validation/problems.h"

namespace tsy {

namespace {

// Calls Get and converts its result to T; any std::exception yields Default instead, so one
// failing read leaves that value as it was.
template <class T, class TGet>
T Safe(TGet Get, T Default) {
  try {
    return T(Get());
  } catch (const std::exception&) {
    return Default;
  }
}

// Half-open test against the paint box: 0 <= X < Width and 0 <= Y < Height.
bool Inside(const TGlyphViewport& V, TIntPoint P) {
  return P.X >= 0 && P.Y >= 0 && P.X < V.Width() && P.Y < V.Height();
}

// The four corners of a square of half side R around C, in screen order top-left, top-right,
// bottom-right, bottom-left; C (10,10) with R 2 gives (8,8), (12,8), (12,12), (8,12).
std::vector<TIntPoint> SquareRing(TIntPoint C, int R) {
  return {{C.X - R, C.Y - R}, {C.X + R, C.Y - R}, {C.X + R, C.Y + R}, {C.X - R, C.Y + R}};
}

// Eight vertices with a 2-pixel flat on each side at distance R and the corners cut off; at R 1
// pairs of vertices coincide and the ring is the 3x3 square.
std::vector<TIntPoint> OctagonRing(TIntPoint C, int R) {
  const int x = C.X, y = C.Y;
  return {{x - 1, y - R}, {x + 1, y - R}, {x + R, y - 1}, {x + R, y + 1},
          {x + 1, y + R}, {x - 1, y + R}, {x - R, y + 1}, {x - R, y - 1}};
}

// Style 0 is solid; every other value draws dotted.
TPenStyle LineStyle(int Style) { return Style == 0 ? TPenStyle::Solid : TPenStyle::Dotted; }

// Grid, reference lines -------------------------------------------------------

void AddGrid(const TGlyphViewport& V, const TGlyphViewOptions& O, TDisplayList& Out) {
  // Spacing comes from the stored distance and pixel setting for the current zoom; GridLines turns
  // it into screen columns and rows.
  const TGridLines g = GridLines(GridSpacing(O.GridDistance, O.GridDistancePixels, V), V);
  const int w = V.Width(), h = V.Height();
  // Style 0 draws whole lines; any other style marks only the crossings, one pixel each, and drops
  // crossings outside the box.
  if (O.GridLineStyle == 0) {
    for (int x : g.Xs) Out.Line({x, 0}, {x, h - 1}, O.GridColor);
    for (int y : g.Ys) Out.Line({0, y}, {w - 1, y}, O.GridColor);
    return;
  }
  for (int x : g.Xs)
    for (int y : g.Ys)
      if (Inside(V, {x, y})) Out.Pixel({x, y}, O.GridColor);
}

void AddFixedLines(const TGlyphViewport& V, const TGlyphViewOptions& O, TDisplayList& Out) {
  // Screen position of font (0,0); the fixed lines are the two axes through it.
  const TIntPoint origin = V.FontToScreen(0, 0);
  const int w = V.Width(), h = V.Height();
  if (O.FixedGridLineStyle == 0) {
    Out.Line({origin.X, 0}, {origin.X, h - 1}, O.FixedGridColor);
    Out.Line({0, origin.Y}, {w - 1, origin.Y}, O.FixedGridColor);
    return;
  }
  // The dotted axes use a fixed 16 pixel setting rather than GridDistancePixels, so their dots
  // mark the grid crossings along each axis.
  const TGridLines g = GridLines(GridSpacing(O.GridDistance, 16, V), V);
  for (int x : g.Xs)
    if (Inside(V, {x, origin.Y})) Out.Pixel({x, origin.Y}, O.FixedGridColor);
  for (int y : g.Ys)
    if (Inside(V, {origin.X, y})) Out.Pixel({origin.X, y}, O.FixedGridColor);
}

// Bearings --------------------------------------------------------------------

// The origin and advance position of glyph G in font units, or nothing when
// the font lacks what they come from.
std::optional<std::pair<int64_t, int64_t>> GlyphBearings(const TTrueTypeFont& F, int G) {
  // No hmtx table or a glyph index outside the outlines gives no bearings.
  const TTableHmtx* hmtx = F.Hmtx();
  if (!hmtx || G < 0 || size_t(G) >= F.Outlines.Count()) return std::nullopt;
  try {
    // The origin is x = 0 of the glyph's points.
    return std::pair{int64_t(0), int64_t(hmtx->AdvanceWidth(G))};
  } catch (const std::exception&) {
    return std::nullopt;  // a glyph beyond the metrics has no bearings to show
  }
}

void AddBearings(const TGlyphViewport& V, const TGlyphViewScene& S, const TViewPalette& Pal, TDisplayList& Out) {
  const TTrueTypeFont& f = *S.Font;
  const int w = V.Width(), h = V.Height();
  // When the glyph takes its metrics from another glyph, that glyph's bearings are drawn purple
  // with triangles at the bottom edge, and the glyph's own in ink with triangles at the top edge.
  const int source = f.Outlines.FindMetricsSource(S.Glyph);
  if (source >= 0)
    if (const auto b = GlyphBearings(f, source)) {
      const int l = V.FontToScreenX(double(b->first)), r = V.FontToScreenX(double(b->second));
      const TColor purple = ColorOnPalette(ViewColor::Purple, Pal);
      Out.Line({l, 0}, {l, h - 1}, purple, TPenStyle::Dotted);
      Out.Line({r, 0}, {r, h - 1}, purple, TPenStyle::Dotted);
      // The triangle sits left of the origin line and, at 322, right of the advance line, so each
      // points away from the glyph.
      Out.FilledPolygon({{l - 5, h}, {l, h - 5}, {l, h}}, purple);
      Out.FilledPolygon({{r + 5, h}, {r, h - 5}, {r, h}}, purple);
    }
  if (const auto b = GlyphBearings(f, S.Glyph)) {
    const int l = V.FontToScreenX(double(b->first)), r = V.FontToScreenX(double(b->second));
    Out.Line({l, 0}, {l, h - 1}, Pal.Ink, TPenStyle::Dotted);
    Out.Line({r, 0}, {r, h - 1}, Pal.Ink, TPenStyle::Dotted);
    Out.FilledPolygon({{l - 5, -1}, {l, 4}, {l, -1}}, Pal.Ink);
    Out.FilledPolygon({{r + 5, -1}, {r, 4}, {r, -1}}, Pal.Ink);
  }
  if (const TTableOS_2* os2 = f.OS2()) {
    // usWinDescent is held negated, as a descender: it is already the y of the line.
    const int a = V.FontToScreenY(os2->usWinAscent), d = V.FontToScreenY(os2->usWinDescent);
    Out.Line({0, a}, {w - 1, a}, Pal.Ink, TPenStyle::Dotted);
    Out.Line({0, d}, {w - 1, d}, Pal.Ink, TPenStyle::Dotted);
  }
}

// Guidelines and the outside area ---------------------------------------------

void AddGuidelines(const TGlyphViewport& V, const TGlyphViewOptions& O, const TGlyphViewScene& S,
                   const TGuideLineSettings& G, TDisplayList& Out) {
  const TPenStyle style = LineStyle(O.GuideLineStyle);
  const int w = V.Width(), h = V.Height();
  // Diagonals, then horizontals, then verticals; an item whose address equals HiddenGuideline is
  // left out, so only that exact object is hidden and not others with equal values.
  for (size_t i = 0; i < G.Diagonal.Count(); ++i) {
    if (&G.Diagonal.Items(i) == S.HiddenGuideline) continue;
    // ClipDiagonal gives the two screen ends where the line meets the box edges.
    const auto [a, b] = ClipDiagonal(V, G.Diagonal.Items(i));
    Out.Line(a, b, O.GuideLineColor, style);
  }
  for (size_t i = 0; i < G.Horizontal.Count(); ++i) {
    if (&G.Horizontal.Items(i) == S.HiddenGuideline) continue;
    const int y = V.FontToScreenY(G.Horizontal.Items(i).Y);
    Out.Line({0, y}, {w - 1, y}, O.GuideLineColor, style);
  }
  for (size_t i = 0; i < G.Vertical.Count(); ++i) {
    if (&G.Vertical.Items(i) == S.HiddenGuideline) continue;
    const int x = V.FontToScreenX(G.Vertical.Items(i).X);
    Out.Line({x, 0}, {x, h - 1}, O.GuideLineColor, style);
  }
}

// Shades each strip of the box that lies beyond the font space kSpaceMin..kSpaceMax; strips may
// overlap in the corners.
void AddOutsideArea(const TGlyphViewport& V, const TViewPalette& Pal, TDisplayList& Out) {
  const int w = V.Width(), h = V.Height();
  // Screen y grows downwards, so the top edge comes from kSpaceMax and the bottom from kSpaceMin.
  const int l = V.FontToScreenX(TGlyphViewport::kSpaceMin), r = V.FontToScreenX(TGlyphViewport::kSpaceMax);
  const int t = V.FontToScreenY(TGlyphViewport::kSpaceMax), b = V.FontToScreenY(TGlyphViewport::kSpaceMin);
  // min and max clamp the strips to the box: with l 40 and w 800 columns 0 to 39 are filled; with
  // l beyond w the whole width is.
  if (l > 0) Out.FillRect({0, 0, std::min(l, w) - 1, h - 1}, Pal.Outside);
  if (t > 0) Out.FillRect({0, 0, w - 1, std::min(t, h) - 1}, Pal.Outside);
  if (r < w) Out.FillRect({std::max(r, 0), 0, w - 1, h - 1}, Pal.Outside);
  if (b < h) Out.FillRect({0, std::max(b, 0), w - 1, h - 1}, Pal.Outside);
}

// The glyph -------------------------------------------------------------------

void AddPolygons(TPolyPolyGon& P, TColor Pen, TPenStyle Style, bool Filled, TColor Brush, TDisplayList& Out) {
  // An empty set adds nothing; otherwise the arrays move into the list and Reset leaves P ready
  // for reuse.
  if (P.PolygonCount() == 0) return;
  Out.Polygons(std::move(P.Points), std::move(P.PolygonCounts), Pen, Style, Filled, Brush);
  P.Reset();
}

void AddOutline(const TOutlineBase& O, const TDeviceMapping& M, const TGlyphViewOptions& Opt, const TViewPalette& Pal,
                TDisplayList& Out) {
  TPolyPolyGon p;
  BuildOutlinePolygons(O, M, p);
  // Filled outlines use the Outside colour as pen and Ink as brush; unfilled ones are ink lines
  // only.
  if (Opt.FilledOutline)
    AddPolygons(p, Pal.Outside, TPenStyle::Solid, true, Pal.Ink, Out);
  else
    AddPolygons(p, Pal.Ink, TPenStyle::Solid, false, 0, Out);
}

// A dotted NOT-XOR frame around a rectangle in font units, as the selection
// frames are drawn; returns its corners (left, top, right + 1, bottom + 1).
TIntRect AddFrame(const TGlyphViewport& V, const TFloatRect& F, TDisplayList& Out) {
  // Top is one pixel above the YMax row and Right one past the XMax column; the drawn rectangle
  // takes back that one pixel on right and bottom.
  const TIntRect r{V.FontToScreenX(F.XMin), V.FontToScreenY(F.YMax) - 1, V.FontToScreenX(F.XMax) + 1,
                   V.FontToScreenY(F.YMin)};
  Out.Rectangle({r.Left, r.Top, r.Right - 1, r.Bottom - 1}, ViewColor::Black, TPenStyle::Dotted, false, 0, true);
  return r;
}

void AddMemberMarks(const TGlyphViewport& V, const TOutlineComposite& C, const TGlyphViewScene& S, bool Dragging,
                    TDisplayList& Out) {
  const TDeviceMapping m = OutlineMapping(V);
  // Member indexes outside the composite are skipped; members are red, or grey when drawn as the
  // dragged original.
  for (int i = 0; i < S.Members.Count(); ++i) {
    const int member = S.Members.Items(i);
    if (member < 0 || size_t(member) >= C.Members.size()) continue;
    TPolyPolyGon p;
    BuildMemberPolygons(C, size_t(member), m, p);
    AddPolygons(p, Dragging ? ViewColor::Grey : ViewColor::Red, TPenStyle::Solid, false, 0, Out);
  }
  // The member frame is drawn whenever a member is selected, except while members are dragged.
  if (S.Members.Count() > 0 && S.EditState != EditStates::DraggingMembers) AddFrame(V, S.MemberFrame, Out);
}

void AddHandles(const TIntRect& R, const TGlyphViewScene& S, const TGlyphViewport& V, TDisplayList& Out) {
  // Edge midpoints, by integer division.
  const int mx = (R.Left + R.Right) / 2, my = (R.Top + R.Bottom) / 2;
  // A box spans X ± HalfW and Y ± HalfH pixels.
  auto box = [&](int X, int Y, int HalfW, int HalfH, bool Round) {
    const TIntRect b{X - HalfW, Y - HalfH, X + HalfW, Y + HalfH};
    if (Round)
      Out.Ellipse(b, ViewColor::Black, true, ViewColor::White, true);
    else
      Out.Rectangle(b, ViewColor::Black, TPenStyle::Solid, true, ViewColor::White, true);
  };
  const TIntPoint corners[4] = {{R.Left, R.Top}, {R.Right, R.Top}, {R.Right, R.Bottom}, {R.Left, R.Bottom}};
  // Kind 2 adds a 7-pixel cross at the transform origin, round corner handles and flattened edge
  // handles; every other kind draws eight 7x7 squares.
  if (S.HandleKind == 2) {
    const TIntPoint o = V.FontToScreen(S.TransformOrigin.X, S.TransformOrigin.Y);
    Out.Line({o.X - 3, o.Y - 3}, {o.X + 3, o.Y + 3}, ViewColor::Black, TPenStyle::Solid, true);
    Out.Line({o.X + 3, o.Y - 3}, {o.X - 3, o.Y + 3}, ViewColor::Black, TPenStyle::Solid, true);
    for (const TIntPoint& c : corners) box(c.X, c.Y, 3, 3, true);
    box(mx, R.Top, 3, 2, false);
    box(mx, R.Bottom, 3, 2, false);
    box(R.Left, my, 2, 3, false);
    box(R.Right, my, 2, 3, false);
    return;
  }
  for (const TIntPoint& c : corners) box(c.X, c.Y, 3, 3, false);
  box(mx, R.Top, 3, 3, false);
  box(mx, R.Bottom, 3, 3, false);
  box(R.Left, my, 3, 3, false);
  box(R.Right, my, 3, 3, false);
}

void AddContourMarks(const TGlyphViewport& V, const TOutlineSimple& O, const TGlyphViewScene& S, bool Dragging,
                     TDisplayList& Out) {
  if (S.Contours.Count() == 0) return;
  const TDeviceMapping m = OutlineMapping(V);
  for (int i = 0; i < S.Contours.Count(); ++i) {
    const int c = S.Contours.Items(i);
    if (c < 0 || size_t(c) >= O.Contours.size()) continue;
    TPolyPolyGon p;
    BuildContourPolygon(O, size_t(c), m, p);
    AddPolygons(p, Dragging ? ViewColor::Grey : ViewColor::Red, TPenStyle::Solid, false, 0, Out);
  }
  // The frame and handles are left out while aids are hidden or while contours are moved or
  // transformed.
  if (S.HideAids || S.EditState == EditStates::MovingContours || S.EditState == EditStates::Transforming) return;
  const TFloatRect& f = S.SelectionFrame;
  // The frame is rounded to whole font units before it goes to screen, so it matches the rounded
  // point positions.
  const TFloatRect rounded{double(RoundHalfUp(f.XMin)), double(RoundHalfUp(f.YMin)), double(RoundHalfUp(f.XMax)),
                           double(RoundHalfUp(f.YMax))};
  const TIntRect frame = AddFrame(V, rounded, Out);
  // Kind 0: no contour was selected by the mouse yet; no handle can be
  // pressed, so none is drawn.
  if (S.HandleKind != 0) AddHandles(frame, S, V, Out);
}

void AddPointMarkers(const TGlyphViewport& V, const TOutlineSimple& O, const TPointSelection* Selection,
                     const TGlyphViewOptions& Opt, const TViewPalette& Pal, TDisplayList& Out) {
  const TColor marker = ViewColor::Black;
  // Points are rounded to whole font units before mapping, as everywhere markers are placed.
  auto screen = [&](const TTrueTypePoint& P) { return V.FontToScreen(RoundHalfUp(P.X), RoundHalfUp(P.Y)); };
  for (size_t c = 0; c < O.Contours.size(); ++c) {
    const auto& pts = O.Contours[c].Points;
    if (pts.empty()) continue;
    for (size_t i = 0; i < pts.size(); ++i) {
      const TIntPoint p = screen(pts[i]);
      // Connections are drawn before the Inside test, so a line to a point off screen still shows;
      // the closing line at 486 joins last to first.
      if (Opt.ShowConnectionsBetweenPoints && i > 0) Out.Line(screen(pts[i - 1]), p, Pal.ButtonFace);
      if (!Inside(V, p)) continue;
      // On-curve points get square rings, off-curve points octagons.
      auto ring = [&](int R) { return pts[i].OnCurve ? SquareRing(p, R) : OctagonRing(p, R); };
      // Selected points get four rings and a dark centre; others get three rings and a white
      // centre.
      if (Selection && Selection->Contains(int32_t(c), int32_t(i))) {
        Out.Ring(ring(4), ViewColor::White);
        Out.Ring(ring(3), marker);
        Out.Ring(ring(2), Pal.ButtonFace);
        Out.Ring(ring(1), marker);
        Out.Pixel(p, marker);
      } else {
        Out.Ring(ring(3), ViewColor::White);
        Out.Ring(ring(2), marker);
        Out.Ring(ring(1), ViewColor::White);
        Out.Pixel(p, ViewColor::White);
      }
    }
    if (Opt.ShowConnectionsBetweenPoints && pts.size() > 1)
      Out.Line(screen(pts.back()), screen(pts.front()), Pal.ButtonFace);
  }
  if (!Opt.ShowFirstAndLastPointIndicators) return;
  for (const TContour& contour : O.Contours) {
    if (contour.Points.empty()) continue;
    // A contour of one point gets only the green first-point mark; otherwise the last point is
    // ringed navy and the first green, the first drawn after.
    if (contour.Count() > 1) {
      const TIntPoint l = screen(contour.Points.back());
      Out.Ring(SquareRing(l, 4), ViewColor::Navy);
      Out.Ring(SquareRing(l, 5), ViewColor::Navy);
      Out.Ring(SquareRing(l, 6), ViewColor::White);
    }
    const TIntPoint f = screen(contour.Points.front());
    Out.Ring(SquareRing(f, 4), ViewColor::Green);
    Out.Ring(SquareRing(f, 5), ViewColor::Green);
    Out.Ring(SquareRing(f, 6), ViewColor::White);
  }
}

void AddWarningMarker(const TGlyphViewport& V, TIntPoint P, TDisplayList& Out) {
  if (!Inside(V, P)) return;
  Out.Ring(OctagonRing(P, 2), ViewColor::Red);
  Out.Ring(SquareRing(P, 1), ViewColor::Red);
  Out.Pixel(P, ViewColor::White);
}

void AddWarningMarks(const TGlyphViewport& V, const TOutlineBase& O, const TGlyphViewOptions& Opt, TDisplayList& Out) {
  // For composites markPoint does nothing, so only the extreme coordinates below are marked.
  const TOutlineSimple* simple = O.GetKind() == okSimple ? static_cast<const TOutlineSimple*>(&O) : nullptr;
  auto markPoint = [&](int C, int P) {
    if (!simple || C < 0 || size_t(C) >= simple->Contours.size()) return;
    const auto& pts = simple->Contours[size_t(C)].Points;
    if (P < 0 || size_t(P) >= pts.size()) return;
    AddWarningMarker(V, V.FontToScreen(RoundHalfUp(pts[size_t(P)].X), RoundHalfUp(pts[size_t(P)].Y)), Out);
  };
  TPointSelection knots;
  FindDuplicateKnots(O, knots, nullptr);
  for (int i = 0; i < knots.Count(); ++i) markPoint(knots.Items(i).Contour, knots.Items(i).Point);

  TGlyphSelection members;
  TCoordinateList extremes;
  // Extremes are coordinates in their own right and are mapped as they are, without rounding.
  FindOffCurveExtremes(O, members, extremes, Opt.LocalExtremeCoordinatesDetection);
  for (int i = 0; i < extremes.Count(); ++i)
    AddWarningMarker(V, V.FontToScreen(extremes.Items(i).X, extremes.Items(i).Y), Out);

  TPointSelection redundant;
  FindRedundantPoints(O, redundant, Opt.DiagonalRedundantOnCurvePointsDetection,
                      Opt.MaximumRedundantOffCurvePointsDistance, Opt.MaximumRedundantOnCurvePointsDistance,
                      Opt.DiagonalRedundantOffCurvePointsDetection);
  for (int i = 0; i < redundant.Count(); ++i) markPoint(redundant.Items(i).Contour, redundant.Items(i).Point);

  TContourSelection small;
  FindSmallContours(O, small);
  // Every point of each small contour gets a warning marker.
  for (int i = 0; i < small.Count(); ++i) {
    const int c = small.Items(i);
    if (simple && c >= 0 && size_t(c) < simple->Contours.size())
      for (size_t p = 0; p < simple->Contours[size_t(c)].Count(); ++p) markPoint(c, int(p));
  }
}

void AddIntersectionMarks(const TGlyphViewport& V, const TOutlineBase& O, TDisplayList& Out) {
  TCoordinateList crossings;
  TContourSelection self, pairs;
  // Contour crossings and component crossings accumulate in the one list, so each gets the same
  // mark.
  FindIntersections(O, self, pairs, nullptr, &crossings);
  TGlyphSelection members;
  FindIntersectingComponents(O, members, &crossings, nullptr);
  for (int i = 0; i < crossings.Count(); ++i) {
    const TIntPoint p = V.FontToScreen(crossings.Items(i).X, crossings.Items(i).Y);
    if (!Inside(V, p)) continue;
    Out.Ring(SquareRing(p, 3), ViewColor::White);
    Out.Ring(SquareRing(p, 2), ViewColor::Red);
    Out.Ring(SquareRing(p, 1), ViewColor::Red);
    Out.Pixel(p, ViewColor::Red);
    // White pixels two steps out break the red ring at the middle of each side.
    for (const TIntPoint d : {TIntPoint{2, 0}, TIntPoint{-2, 0}, TIntPoint{0, 2}, TIntPoint{0, -2}})
      Out.Pixel({p.X + d.X, p.Y + d.Y}, ViewColor::White);
  }
}

// The marks of one outline: member marks, contour marks, point markers.
void AddMarks(const TGlyphViewport& V, const TOutlineBase& O, const TGlyphViewScene& S, bool Dragging,
              bool ShowPointMarkers, const TGlyphViewOptions& Opt, const TViewPalette& Pal, TDisplayList& Out) {
  // Composites get member marks only; kinds other than simple and composite get no marks.
  if (O.GetKind() == okComposite) {
    AddMemberMarks(V, static_cast<const TOutlineComposite&>(O), S, Dragging, Out);
    return;
  }
  if (O.GetKind() != okSimple) return;
  const auto& simple = static_cast<const TOutlineSimple&>(O);
  if (S.EditMode == emContour) AddContourMarks(V, simple, S, Dragging, Out);
  if (S.EditMode == emPoint && ShowPointMarkers) AddPointMarkers(V, simple, &S.Points, Opt, Pal, Out);
}

}  // namespace

namespace {

struct THsl {
  double H = 0, S = 0, L = 0;  // hue in turns, saturation and lightness from 0 to 1
};

// Picks one 8-bit channel as 0..1: shift 0 is red, 8 green, 16 blue.
double Channel(TColor C, int Shift) { return double((C >> Shift) & 0xFF) / 255.0; }

// RGB to HSL with hue in turns: pure red (255,0,0) gives hi 1, lo 0, L 0.5, S 1 and H 0.
THsl ToHsl(TColor C) {
  const double r = Channel(C, 0), g = Channel(C, 8), b = Channel(C, 16);
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  THsl out;
  out.L = (hi + lo) / 2;
  const double d = hi - lo;
  // Greys have no spread, so hue and saturation stay 0.
  if (d <= 0) return out;
  out.S = out.L > 0.5 ? d / (2 - hi - lo) : d / (hi + lo);
  // Hue sextant 0..6 by the largest channel; adding 6 keeps red-led hues with g < b positive
  // before the division by 6.
  if (hi == r)
    out.H = (g - b) / d + (g < b ? 6 : 0);
  else if (hi == g)
    out.H = (b - r) / d + 2;
  else
    out.H = (r - g) / d + 4;
  out.H /= 6;
  return out;
}

// One channel of the inverse: T is wrapped once into 0..1, then read off the piecewise ramp
// between P and Q.
double HueChannel(double P, double Q, double T) {
  if (T < 0) T += 1;
  if (T > 1) T -= 1;
  if (T < 1.0 / 6) return P + (Q - P) * 6 * T;
  if (T < 0.5) return Q;
  if (T < 2.0 / 3) return P + (Q - P) * (2.0 / 3 - T) * 6;
  return P;
}

TColor FromHsl(const THsl& C) {
  double r = C.L, g = C.L, b = C.L;
  if (C.S > 0) {
    // For H 0, S 1, L 0.5: q is 1 and p 0, so red is 1, green 0 and blue 0, giving pure red back.
    const double q = C.L < 0.5 ? C.L * (1 + C.S) : C.L + C.S - C.L * C.S;
    const double p = 2 * C.L - q;
    r = HueChannel(p, q, C.H + 1.0 / 3);
    g = HueChannel(p, q, C.H);
    b = HueChannel(p, q, C.H - 1.0 / 3);
  }
  // Each channel is clamped to 0..1 and rounded to a byte, packed with red lowest.
  auto byte = [](double V) { return TColor(std::lround(std::clamp(V, 0.0, 1.0) * 255)); };
  return byte(r) | (byte(g) << 8) | (byte(b) << 16);
}

}  // namespace

// The least brightness (0..255) a colour keeps on a dark window.
constexpr double kDarkMinimumLuma = 130;

// A window counts as dark when its lightness is below one half.
bool TViewPalette::Dark() const { return ToHsl(Window).L < 0.5; }

TColor ColorOnPalette(TColor Stored, const TViewPalette& Palette) {
  if (!Palette.Dark()) return Stored;
  // The top byte is masked off before conversion.
  THsl c = ToHsl(Stored & 0xFFFFFF);
  // Lightness turned around into the range that reads on a dark window: a
  // pale grid becomes a dim one, black and navy become light.
  c.L = 0.3 + (1 - c.L) * 0.6;
  // Lightness 0..1 maps onto 0.9..0.3: black becomes 0.9, white 0.3, middle grey 0.6, with hue and
  // saturation kept.
  return FromHsl(c);
}

TColor ReadableOnPalette(TColor Stored, const TViewPalette& Palette) {
  if (!Palette.Dark()) return Stored;
  // Pure blue and red look darker than their lightness says: a colour whose
  // brightness as the eye sees it stays too low is lifted until it reads.
  auto luma = [](TColor C) {
    // Weights 0.299, 0.587 and 0.114 on red, green and blue bytes give the perceived brightness.
    return 0.299 * double(C & 0xFF) + 0.587 * double((C >> 8) & 0xFF) + 0.114 * double((C >> 16) & 0xFF);
  };
  THsl c = ToHsl(ColorOnPalette(Stored, Palette));
  TColor out = FromHsl(c);
  // Lightness rises by 0.02 until luma reaches 130 or lightness reaches 0.9; pure blue becomes
  // (51,51,255) with luma about 74 and is lifted.
  while (luma(out) < kDarkMinimumLuma && c.L < 0.9) {
    c.L += 0.02;
    out = FromHsl(c);
  }
  return out;
}

TGlyphViewOptions ReadGlyphViewOptions(TRegistrySettings& R) {
  TGlyphViewOptions o;
// Each field is read through Safe with its default as fallback and converted to the field's own
// type.
#define TSY_READ(Name) o.Name = Safe<decltype(o.Name)>([&] { return R.Name(); }, o.Name)
  TSY_READ(ShowGrid);
  TSY_READ(GridDistance);
  TSY_READ(GridDistancePixels);
  TSY_READ(GridColor);
  TSY_READ(GridLineStyle);
  TSY_READ(ShowFixedGridLines);
  TSY_READ(FixedGridColor);
  TSY_READ(FixedGridLineStyle);
  TSY_READ(ShowBearings);
  TSY_READ(ShowUserDefinedGuidelines);
  TSY_READ(GuideLineColor);
  TSY_READ(GuideLineStyle);
  TSY_READ(FilledOutline);
  TSY_READ(ShowConnectionsBetweenPoints);
  TSY_READ(ShowFirstAndLastPointIndicators);
  TSY_READ(ShowWarningPoints);
  TSY_READ(ShowIntersections);
  TSY_READ(EnableGlyphProblemDetection);
  TSY_READ(ValidationMaxNumberOfPoints);
  TSY_READ(ValidationMaxNumberOfContours);
  TSY_READ(ValidationMaxNumberOfCompositeGlyphMembers);
  TSY_READ(LocalExtremeCoordinatesDetection);
  TSY_READ(DiagonalRedundantOnCurvePointsDetection);
  TSY_READ(MaximumRedundantOffCurvePointsDistance);
  TSY_READ(MaximumRedundantOnCurvePointsDistance);
  TSY_READ(DiagonalRedundantOffCurvePointsDetection);
#undef TSY_READ
  return o;
}

const TOutlineBase* SceneOutline(const TGlyphViewScene& S) {
  // No font or a glyph index outside the outlines gives null.
  if (!S.Font || S.Glyph < 0 || size_t(S.Glyph) >= S.Font->Outlines.Count()) return nullptr;
  return S.Font->Outlines.Items(size_t(S.Glyph));
}

// The mapping is the zoom plus the screen position of the font origin.
TDeviceMapping OutlineMapping(const TGlyphViewport& V) {
  TDeviceMapping m;
  m.Zoom = V.ZoomFactor();
  m.OriginX = V.FontToScreenX(0);
  m.OriginY = V.FontToScreenY(0);
  return m;
}

void BuildAidsLayer(const TGlyphViewport& V, const TGlyphViewOptions& Stored, const TGlyphViewScene& S,
                    const TGuideLineSettings* G, const TViewPalette& Pal, TDisplayList& Out) {
  // Hidden aids drop the whole layer, the outside shading included.
  if (S.HideAids) return;
  // A copy, so the fitted colours never reach the caller's options.
  TGlyphViewOptions O = Stored;
  O.GridColor = ColorOnPalette(Stored.GridColor, Pal);
  O.FixedGridColor = ColorOnPalette(Stored.FixedGridColor, Pal);
  O.GuideLineColor = ColorOnPalette(Stored.GuideLineColor, Pal);
  if (O.ShowGrid) AddGrid(V, O, Out);
  if (O.ShowFixedGridLines) AddFixedLines(V, O, Out);
  if (O.ShowBearings && S.Font) AddBearings(V, S, Pal, Out);
  if (O.ShowUserDefinedGuidelines && G) AddGuidelines(V, O, S, *G, Out);
  // The outside area is added last, so it covers any grid or guideline beyond font space.
  AddOutsideArea(V, Pal, Out);
}

void BuildGlyphLayer(const TGlyphViewport& V, const TGlyphViewOptions& Opt, const TGlyphViewScene& S,
                     const TViewPalette& Pal, TDisplayList& Out) {
  const TOutlineBase* outline = SceneOutline(S);
  if (!outline) return;
  const TDeviceMapping m = OutlineMapping(V);
  // With a drag copy, the original goes grey under the copy; the original's marks are greyed and
  // the copy's drawn normally.
  if (S.DragCopy) {
    if (!S.HideAids) {
      TPolyPolyGon p;
      BuildOutlinePolygons(*outline, m, p);
      AddPolygons(p, ViewColor::Grey, TPenStyle::Solid, false, 0, Out);
      // Point markers of the original are left out while points are dragged, so only the moving
      // copy shows them.
      AddMarks(V, *outline, S, true, S.EditState != EditStates::DraggingPoints, Opt, Pal, Out);
    }
    AddOutline(*S.DragCopy, m, Opt, Pal, Out);
    if (!S.HideAids) {
      if (S.DragCopy->GetKind() == okComposite)
        AddMemberMarks(V, static_cast<const TOutlineComposite&>(*S.DragCopy), S, false, Out);
      else if (S.DragCopy->GetKind() == okSimple) {
        const auto& copy = static_cast<const TOutlineSimple&>(*S.DragCopy);
        const bool movingContours =
            S.EditState == EditStates::MovingContours || S.EditState == EditStates::Transforming;
        if (S.EditMode == emContour && movingContours) AddContourMarks(V, copy, S, false, Out);
        if (S.EditMode == emPoint && S.EditState == EditStates::DraggingPoints)
          AddPointMarkers(V, copy, &S.Points, Opt, Pal, Out);
      }
    }
    return;  // no validation marks while something is dragged
  }
  AddOutline(*outline, m, Opt, Pal, Out);
  if (!S.HideAids) AddMarks(V, *outline, S, false, true, Opt, Pal, Out);
  // Outlines beyond the validation limits get no warning or intersection marks.
  if (!WithinValidationLimits(*outline, Opt)) return;
  if (Opt.ShowWarningPoints) AddWarningMarks(V, *outline, Opt, Out);
  // Intersections need both their own option and problem detection on.
  if (Opt.ShowIntersections && Opt.EnableGlyphProblemDetection) AddIntersectionMarks(V, *outline, Out);
}

TIntRect BackgroundImageRect(const TGlyphViewport& V, int X, int Y, double Scale, int Width, int Height) {
  // The image spans X..X+Width·Scale and Y..Y+Height·Scale in font units: X 10, Y -20, Scale 0.5,
  // Width 300, Height 200 give left 10, right 160, bottom -20, top 80.
  const int left = RoundHalfUp(0 * Scale + X), right = RoundHalfUp(Width * Scale + X);
  const int bottom = RoundHalfUp(0 * Scale + Y), top = RoundHalfUp(Height * Scale + Y);
  return {V.FontToScreenX(left), V.FontToScreenY(top), V.FontToScreenX(right), V.FontToScreenY(bottom)};
}

// A vertical guideline spans the full height; steeper than 45 degrees it is cut at the bottom and
// top rows, otherwise at the left and right columns.
std::pair<TIntPoint, TIntPoint> ClipDiagonal(const TGlyphViewport& V, const TGuidelineDiagonal& D) {
  const TRealPoint a = ToRealPoint(D.Point1), b = D.SecondPoint();
  auto screen = [&](std::optional<TRealPoint> P) {
    // A missing crossing, or one beyond integer pixels, becomes (0,0).
    if (!P) return TIntPoint{0, 0};
    try {
      return V.FontToScreen(P->X, P->Y);
    } catch (const std::exception&) {
      return TIntPoint{0, 0};  // a crossing far beyond 32-bit pixels
    }
  };
  if (a.X == b.X) {
    const int x = V.FontToScreenX(a.X);
    return {{x, V.Height()}, {x, 0}};
  }
  // a.X differs from b.X here, so the slope is finite.
  const double slope = (b.Y - a.Y) / (b.X - a.X);
  if (std::fabs(slope) > 1)
    return {screen(CrossHorizontal(D, V.ScreenToFontY(V.Height()))), screen(CrossHorizontal(D, V.ScreenToFontY(0)))};
  return {screen(CrossVertical(D, V.ScreenToFontX(0))), screen(CrossVertical(D, V.ScreenToFontX(V.Width())))};
}

TGuidelineHit HitTestGuidelines(const TGlyphViewport& V, TGuideLineSettings& G, int X, int Y) {
  TGuidelineHit hit;
  // Horizontals are tested first within 3 pixels above and below, then verticals within 3 pixels,
  // then diagonals; the first hit wins.
  int i = G.Horizontal.HitTest(V.ScreenToFontY(Y - 3), V.ScreenToFontY(Y + 3));
  if (i >= 0) return {gkHorizontal, i, &G.Horizontal.Items(size_t(i))};
  i = G.Vertical.HitTest(V.ScreenToFontX(X + 3), V.ScreenToFontX(X - 3));
  if (i >= 0) return {gkVertical, i, &G.Vertical.Items(size_t(i))};
  // Three pixels expressed in font units at the current zoom.
  const double tolerance = std::fabs(V.ScreenToFontX(X) - V.ScreenToFontX(X - 3));
  i = G.Diagonal.HitTest({V.ScreenToFontX(X), V.ScreenToFontY(Y)}, tolerance);
  if (i >= 0) return {gkDiagonalAngle, i, &G.Diagonal.Items(size_t(i))};
  // Nothing within reach gives a default-constructed hit.
  return hit;
}

}  // namespace tsy

/*
 * Turns the Transform tool window's and the Glyph toolbar's requests into the document manager's
 * undoable commands on one glyph's selection, and computes what each tab shows. Each entry point
 * first resolves the glyph through SimpleOutline and filters the edit windows' selection down to
 * contours and points that exist, so composite glyphs, out-of-range indices and out-of-range
 * selection items do nothing. PrepareContours first recomputes the selection frame and then places
 * the transform origin on an anchor of it. Recorded reports success by checking whether the newest
 * undo entry changed.
 */
#include "glyphview/transformpanel.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "document/fontmanager.h"
#include "outline/outline.h"

namespace tsy {

namespace {

// Null for a negative or too large index and for any outline that is not a TOutlineSimple, which
// disables every tab and every Apply for that glyph.
const TOutlineSimple* SimpleOutline(const TTrueTypeFontManager& M, int G) {
  if (G < 0 || size_t(G) >= M.Font().GlyphCount()) return nullptr;
  return dynamic_cast<const TOutlineSimple*>(M.Font().Outlines.Items(size_t(G)));
}

// The selected contours that exist in the glyph.
std::vector<int32_t> SelectedContours(const TTrueTypeFontManager& M, int G, const TOutlineSimple& Simple) {
  TContourSelection sel;
  M.EditWindows().GetContours(nullptr, G, sel);
  // An index outside Simple.Contours is skipped, so it can neither enable a tab nor reach a
  // command.
  std::vector<int32_t> result;
  for (int k = 0; k < sel.Count(); ++k)
    if (const int32_t c = sel.Items(k); c >= 0 && size_t(c) < Simple.Contours.size()) result.push_back(c);
  return result;
}

// The pointers lead into Simple's point vectors, so they are read before any command changes the
// outline; ApplyPosition and ApplyMovement only test for emptiness.
std::vector<const TTrueTypePoint*> SelectedPoints(const TTrueTypeFontManager& M, int G, const TOutlineSimple& Simple) {
  TPointSelection sel;
  M.EditWindows().GetPoints(nullptr, G, sel);
  std::vector<const TTrueTypePoint*> result;
  for (int k = 0; k < sel.Count(); ++k) {
    const TPointSelectionItem& it = sel.Items(k);
    // The contour index and the point index must both be in range, or the item is skipped.
    if (it.Contour < 0 || size_t(it.Contour) >= Simple.Contours.size()) continue;
    const TContour& c = Simple.Contours[size_t(it.Contour)];
    if (it.Point >= 0 && size_t(it.Point) < c.Points.size()) result.push_back(&c.Points[size_t(it.Point)]);
  }
  return result;
}

bool Finite(std::initializer_list<double> Values) {
  for (double v : Values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Anchors 0 to 8 are the cells of the 3 x 3 grid that FrameAnchor reads as column Anchor % 3 and
// row Anchor / 3.
bool ValidAnchor(int Anchor) { return Anchor >= 0 && Anchor <= 8; }

// Runs Command and tells whether it recorded a level: the manager itself
// still refuses results that are not finite, and then records nothing.
template <class F>
bool Recorded(TTrueTypeFontManager& M, F&& Command) {
  const auto& undo = M.History().UndoList();
  // With an empty list this is nullptr, so the first level ever recorded also counts as a change.
  const void* last = undo.empty() ? nullptr : undo.back().get();
  Command();
  // A refused command leaves the same last entry and yields false; the transform recorded after a
  // "Remove Hinting" level still ends the list and yields true.
  return !undo.empty() && undo.back().get() != last;
}

// The selected contours of a simple glyph, with the frame recomputed from
// them and the origin put on Anchor: the start of every contour transform.
bool PrepareContours(TTrueTypeFontManager& M, int G, int Anchor) {
  const TOutlineSimple* simple = SimpleOutline(M, G);
  if (!simple || SelectedContours(M, G, *simple).empty()) return false;
  // The frame is recomputed before the origin is set, so the origin lands on an anchor of the
  // current selection.
  M.UpdateSelectionFrame(G);
  M.SetTransformOrigin(G, Anchor);
  return true;
}

bool Stretch(TTrueTypeFontManager& M, int G, int Anchor, double Sx, double Sy) {
  // A zero factor would flatten the contours, and a NaN or infinite one can't be applied.
  if (!Finite({Sx, Sy}) || Sx == 0 || Sy == 0 || !ValidAnchor(Anchor)) return false;
  // Factors of 1 in both directions would change nothing.
  if (Sx == 1 && Sy == 1) return false;
  if (!PrepareContours(M, G, Anchor)) return false;
  // A factor so small that the frame collapses onto a line or a point in
  // doubles would flatten the contours for good: refused like a zero.
  const TFloatRect f = M.EditWindows().GetSelectionFrame(nullptr, G);
  const TRealPoint o = M.EditWindows().GetTransformOrigin(nullptr, G);
  // Frame x 100..200, origin 100, S = 1e-320: both ends map to 100 + 0 and 100 + 1e-318, which
  // both round to 100, so the stretch is refused. Hi > Lo lets an already flat side pass.
  auto collapses = [](double Lo, double Hi, double Origin, double S) {
    return Hi > Lo && Origin + (Lo - Origin) * S == Origin + (Hi - Origin) * S;
  };
  if (collapses(f.XMin, f.XMax, o.X, Sx) || collapses(f.YMin, f.YMax, o.Y, Sy)) return false;
  return Recorded(M, [&] { M.StretchContours(G, Sx, Sy); });
}

bool Rotate(TTrueTypeFontManager& M, int G, int Anchor, double Degrees) {
  if (!Finite({Degrees}) || !ValidAnchor(Anchor)) return false;
  const double radians = Degrees * 2 * std::numbers::pi / 360;
  // Zero degrees, or -0, gives no rotation and is refused.
  if (radians == 0) return false;
  if (!PrepareContours(M, G, Anchor)) return false;
  return Recorded(M, [&] { M.RotateContours(G, radians); });
}

}  // namespace

TRealPoint FrameAnchor(const TFloatRect& F, int Anchor) {
  // Row 0 is YMax because y grows upward. Anchor 7: column 1, row 2 gives the horizontal middle at
  // YMin.
  const int column = Anchor % 3, row = Anchor / 3;
  return {column == 0 ? F.XMin : column == 1 ? (F.XMin + F.XMax) / 2 : F.XMax,
          row == 0 ? F.YMax : row == 1 ? (F.YMin + F.YMax) / 2 : F.YMin};
}

TRealPoint RoundedFrameAnchor(const TFloatRect& F, int Anchor) {
  // Sides 10.4 and 21.6 become 10 and 22, so the middle is 16; sides 10 and 21 give 15.5.
  const TFloatRect r{double(RoundHalfUp(F.XMin)), double(RoundHalfUp(F.YMin)), double(RoundHalfUp(F.XMax)),
                     double(RoundHalfUp(F.YMax))};
  return FrameAnchor(r, Anchor);
}

TTransformPanelState TransformPanelState(const TTrueTypeFontManager& M, int G, uint8_t Mode, int PositionAnchor) {
  TTransformPanelState s;
  const TOutlineSimple* simple = SimpleOutline(M, G);
  if (!simple) return s;
  if (Mode == emPoint) {
    const std::vector<const TTrueTypePoint*> points = SelectedPoints(M, G, *simple);
    const bool any = !points.empty();
    s.TabEnabled[int(TTransformTab::Position)] = any;
    s.TabEnabled[int(TTransformTab::Movement)] = any;
    s.OnCurveEnabled = any;
    // Movement starts at 0, X and Y blank and the box grayed until all selected points agree.
    s.MoveX = s.MoveY = TPanelField::Of(0);
    s.X = s.Y = TPanelField::Empty();
    s.OnCurve = TCheckState::Grayed;
    if (!any) return s;
    const int x = RoundHalfUp(points[0]->X), y = RoundHalfUp(points[0]->Y);
    const bool onCurve = points[0]->OnCurve;
    bool sameX = true, sameY = true, sameFlag = true;
    for (const TTrueTypePoint* p : points) {
      // Values are compared after rounding: x 10.4 and 9.6 both give 10, so X shows 10.
      sameX = sameX && RoundHalfUp(p->X) == x;
      sameY = sameY && RoundHalfUp(p->Y) == y;
      sameFlag = sameFlag && p->OnCurve == onCurve;
    }
    if (sameX) s.X = TPanelField::Of(x);
    if (sameY) s.Y = TPanelField::Of(y);
    if (sameFlag) s.OnCurve = onCurve ? TCheckState::Checked : TCheckState::Unchecked;
    return s;
  }
  // Any Mode other than emPoint takes the contour path, where all seven tabs follow one condition.
  const bool any = !SelectedContours(M, G, *simple).empty();
  for (bool& e : s.TabEnabled) e = any;
  if (any) {
    // The frame is read as stored, without UpdateSelectionFrame.
    const TFloatRect f = M.EditWindows().GetSelectionFrame(nullptr, G);
    // An anchor outside 0..8 falls back to kDefaultAnchor, the left-bottom corner.
    const TRealPoint a = RoundedFrameAnchor(f, ValidAnchor(PositionAnchor) ? PositionAnchor : kDefaultAnchor);
    s.X = TPanelField::Of(a.X);
    s.Y = TPanelField::Of(a.Y);
    // The size is taken from the rounded sides: 10.4..21.6 shows 12.
    s.Width = TPanelField::Of(RoundHalfUp(f.XMax) - RoundHalfUp(f.XMin));
    s.Height = TPanelField::Of(RoundHalfUp(f.YMax) - RoundHalfUp(f.YMin));
  } else {
    // With no contour selected the fields show neutral values: 0 offsets and angles, 100 percent.
    s.X = s.Y = s.MoveX = s.MoveY = s.Angle = s.SkewX = s.SkewY = TPanelField::Of(0);
    s.Width = s.Height = s.ScaleX = s.ScaleY = TPanelField::Of(100);
  }
  return s;
}

bool ApplyPosition(TTrueTypeFontManager& M, int G, uint8_t Mode, int Anchor, std::optional<double> X,
                   std::optional<double> Y, TCheckState OnCurve) {
  const TOutlineSimple* simple = SimpleOutline(M, G);
  if (!simple || (X && !Finite({*X})) || (Y && !Finite({*Y}))) return false;
  if (Mode == emPoint) {
    // Grayed and Keep leave the flag alone.
    const bool setFlag = OnCurve == TCheckState::Checked || OnCurve == TCheckState::Unchecked;
    if (SelectedPoints(M, G, *simple).empty() || (!X && !Y && !setFlag)) return false;
    return Recorded(M, [&] {
      // X.has_value() and Y.has_value() tell the manager which coordinates to set, and setFlag
      // whether to set the flag.
      M.SetPointCoordinates(G, X.value_or(0), Y.value_or(0), OnCurve == TCheckState::Checked, X.has_value(),
                            Y.has_value(), setFlag);
    });
  }
  if (!ValidAnchor(Anchor) || SelectedContours(M, G, *simple).empty()) return false;
  // The target is compared with the unrounded anchor. With XMin 10.4 the panel shows 10, and
  // applying 10 moves the contours by -0.4.
  const TRealPoint a = FrameAnchor(M.EditWindows().GetSelectionFrame(nullptr, G), Anchor);
  const double x = X.value_or(a.X), y = Y.value_or(a.Y);
  // A target equal to the anchor would record a move of nothing.
  if (x == a.X && y == a.Y) return false;
  return Recorded(M, [&] { M.MoveSelectionAnchorTo(G, Anchor, x, y); });
}

bool ApplyMovement(TTrueTypeFontManager& M, int G, uint8_t Mode, double Dx, double Dy) {
  const TOutlineSimple* simple = SimpleOutline(M, G);
  if (!simple || !Finite({Dx, Dy}) || (Dx == 0 && Dy == 0)) return false;
  if (Mode == emPoint) {
    if (SelectedPoints(M, G, *simple).empty()) return false;
    return Recorded(M, [&] { M.MovePoints(G, Dx, Dy); });
  }
  if (SelectedContours(M, G, *simple).empty()) return false;
  return Recorded(M, [&] { M.MoveContours(G, Dx, Dy); });
}

bool ApplyRotation(TTrueTypeFontManager& M, int G, int Anchor, double Degrees) {
  return Rotate(M, G, Anchor, Degrees);
}

bool ApplyScale(TTrueTypeFontManager& M, int G, int Anchor, double HorizontalPercent, double VerticalPercent) {
  return Stretch(M, G, Anchor, HorizontalPercent / 100, VerticalPercent / 100);
}

bool ApplyMirror(TTrueTypeFontManager& M, int G, bool Horizontal, bool Vertical) {
  if (!Horizontal && !Vertical) return false;
  // Anchor 4 is the frame's centre; a factor of -1 reflects that axis.
  return Stretch(M, G, 4, Horizontal ? -1 : 1, Vertical ? -1 : 1);
}

bool ApplySize(TTrueTypeFontManager& M, int G, int Anchor, double Width, double Height) {
  if (!Finite({Width, Height}) || Width <= 0 || Height <= 0) return false;
  const TOutlineSimple* simple = SimpleOutline(M, G);
  if (!simple || SelectedContours(M, G, *simple).empty()) return false;
  // The frame as it is now, not as a previous command left it.
  M.UpdateSelectionFrame(G);
  const TFloatRect f = M.EditWindows().GetSelectionFrame(nullptr, G);
  const double w = f.XMax - f.XMin, h = f.YMax - f.YMin;
  // The negated test also refuses a NaN width or height.
  if (!(w > 0) || !(h > 0)) return false;
  // A frame 200 wide asked to be 300 gives Sx = 1.5. Equal sizes in both directions give factors
  // of 1, which Stretch refuses.
  return Stretch(M, G, Anchor, Width / w, Height / h);
}

bool ApplySkew(TTrueTypeFontManager& M, int G, double HorizontalPercent, double VerticalPercent) {
  // Horizontal skew is negated: H = 10 gives kx = -0.1.
  const double kx = -HorizontalPercent / 100, ky = VerticalPercent / 100;
  if (!Finite({kx, ky}) || (kx == 0 && ky == 0)) return false;
  const TOutlineSimple* simple = SimpleOutline(M, G);
  if (!simple || SelectedContours(M, G, *simple).empty()) return false;
  // The skew uses the origin as an earlier command or click left it; it does not go through
  // PrepareContours.
  const TRealPoint o = M.EditWindows().GetTransformOrigin(nullptr, G);
  if (!Finite({o.X, o.Y})) return false;
  return Recorded(M, [&] { M.SkewContours(G, o.X, o.Y, kx, ky); });
}

bool ApplyGlyphToolbarTransform(TTrueTypeFontManager& M, int G, TGlyphToolbarTransform Transform) {
  switch (Transform) {
    case TGlyphToolbarTransform::Mirror: return Stretch(M, G, 4, -1, 1);
    case TGlyphToolbarTransform::Flip: return Stretch(M, G, 4, 1, -1);
    // Rotate takes degrees counter-clockwise, so left is 90 and right is 270, both about the
    // centre.
    case TGlyphToolbarTransform::RotateLeft: return Rotate(M, G, 4, 90);
    case TGlyphToolbarTransform::RotateRight: return Rotate(M, G, 4, 270);
  }
  // Reached only by a value outside the four enumerators.
  return false;
}

bool CanTransformContours(const TTrueTypeFontManager& M, int G, uint8_t Mode) {
  const TOutlineSimple* simple = SimpleOutline(M, G);
  // Only emContour qualifies here, while TransformPanelState treats every mode but emPoint as
  // contour mode.
  return simple && Mode == emContour && !SelectedContours(M, G, *simple).empty();
}

}  // namespace tsy

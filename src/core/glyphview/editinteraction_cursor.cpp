// The mouse cursor: what the state shows while a gesture runs, and in the
// normal state what a press at the mouse would take.
#include "glyphview/editinteraction.h"

#include "document/editwindowlist.h"
#include "glyphview/layers.h"
#include "outline/outline.h"

namespace tsy {

// Alt inverts the zoom direction: with FZoomDirection equal to 2 the cursor is ZoomOut unless Alt
// is held, and with any other value it is ZoomOut only while Alt is held.
TEditCursor TGlyphEditInteraction::StateCursor(int X, int Y, TModifiers Mods) const {
  switch (FState) {
    case EditState::ZoomArmed:
    case EditState::ZoomRect: return (Mods.Alt != (FZoomDirection == 2)) ? TEditCursor::ZoomOut : TEditCursor::ZoomIn;
    case EditState::NewContour: return TEditCursor::AddContour;
    case EditState::FreehandArmed:
    case EditState::Lasso: return TEditCursor::Freehand;
    case EditState::MeasureArmed:
    case EditState::Measuring: return TEditCursor::Measure;
    case EditState::PointsDrag: return TEditCursor::MovePoint;
    case EditState::ContoursDrag:
    case EditState::MembersDrag: return Mods.Ctrl ? TEditCursor::Duplicate : TEditCursor::MoveContour;
    case EditState::LeftBearingPressed:
    case EditState::AdvancePressed:
    case EditState::LeftBearingDrag:
    case EditState::AdvanceDrag: return TEditCursor::SplitH;
    case EditState::CentrePressed:
    case EditState::CentreDrag:
    case EditState::HandlePressed:
    case EditState::Transforming: return TEditCursor::SizeAll;
    // In the normal state a held left button shows the plain cursor; otherwise the cursor previews
    // what a press at the mouse would take.
    case EditState::Normal: return FLeftDown ? TEditCursor::Default : HoverCursor(X, Y, Mods);
    default: break;
  }
  // States not listed above fall through to here; only the guideline states get a cursor of their
  // own, and every other state shows Default.
  if (!EditState::IsGuideline(FState)) return TEditCursor::Default;
  // Ctrl wins over the guideline's direction in every guideline state.
  if (Mods.Ctrl) return TEditCursor::Duplicate;
  switch (FGuidelineDrag.State()) {
    case TGuidelineDrag::HorizontalMoving:
    case TGuidelineDrag::NewHorizontal: return TEditCursor::SplitV;
    case TGuidelineDrag::VerticalMoving:
    case TGuidelineDrag::NewVertical: return TEditCursor::SplitH;
    default: return TEditCursor::SizeAll;
  }
}

// Checks run in a fixed order and the first hit decides: handles, points, contours, members,
// bearings, then guidelines.
TEditCursor TGlyphEditInteraction::HoverCursor(int X, int Y, TModifiers Mods) const {
  const int h = HitHandle(X, Y);
  if (h >= 0) {
    // Kind 1 is the scale frame, so each handle shows the axis it resizes: 1 and 5 (middle of the
    // YMin and YMax edges) vertical, 3 and 7 horizontal, 2 and 6 one diagonal, 0 and 4 the other.
    if (List().GetHandleKind(FWindow, FGlyph) == 1) {
      if (h == 1 || h == 5) return TEditCursor::SizeVer;
      if (h == 3 || h == 7) return TEditCursor::SizeHor;
      if (h == 2 || h == 6) return TEditCursor::SizeFDiag;
      return TEditCursor::SizeBDiag;
    }
    // On rotate and skew handles the middle handles skew along their edge, so 1 and 5 show
    // horizontal. Handle 9 is the rotation centre, which moves, and the corners rotate.
    if (h == 1 || h == 5) return TEditCursor::SizeHor;
    if (h == 3 || h == 7) return TEditCursor::SizeVer;
    if (h == 9) return TEditCursor::SizeAll;
    return TEditCursor::Rotate;
  }
  const int kind = Kind();
  int c = 0, p = 0;
  if (kind == okSimple && EditMode() == emPoint && HitPoint(X, Y, c, p)) return TEditCursor::SelectPoint;
  TContourSelection inside;
  // In point mode a press inside a contour still ends the search with Default, so bearings and
  // guidelines under the contour get no cursor.
  if (kind == okSimple && InsideContour(X, Y, inside))
    return EditMode() == emContour ? (Mods.Ctrl ? TEditCursor::Duplicate : TEditCursor::SelectContour)
                                   : TEditCursor::Default;
  int m = 0;
  if (kind == okComposite && HitMember(X, Y, m)) return Mods.Ctrl ? TEditCursor::Duplicate : TEditCursor::SelectContour;
  if (Options.ShowBearings && HitBearing(X)) return TEditCursor::SplitH;
  if (Options.ShowGuidelines && !Options.LockGuidelines) {
    const TGuidelineHit g = HitTestGuidelines(FView, FGuidelines, X, Y);
    if (g.Guideline) {
      // Shift is checked before Ctrl, so with both held the diagonal cursor shows.
      if (Mods.Shift) return TEditCursor::GuidelineToDiagonal;
      if (Mods.Ctrl) return TEditCursor::Duplicate;
      if (g.Kind == gkHorizontal) return TEditCursor::SplitV;
      if (g.Kind == gkVertical) return TEditCursor::SplitH;
      return TEditCursor::SizeAll;
    }
  }
  return TEditCursor::Default;
}

}  // namespace tsy

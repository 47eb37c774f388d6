/*
 * Turns mouse events on a glyph edit window into selection changes, drags and font commands,
 * keeping the gesture in progress in FState. Press picks the gesture by hit-testing in a fixed
 * order, Move promotes a pressed state to its drag state once the mouse passes the drag distance,
 * and Release ends the gesture, running a manager command only for drags that reach Commit.
 * Selections live in the shared edit-window list keyed by window and glyph, so other windows see
 * them. Overlay reports the transient drawing for the current state, and SetState is the one way
 * to abandon a gesture from outside.
 */
#include "glyphview/editinteraction.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "document/editwindowlist.h"
#include "document/fontmanager.h"
#include "glyphview/editinteraction_internal.h"
#include "glyphview/layers.h"
#include "glyphview/texts.h"
#include "outline/hittest.h"
#include "outline/outline.h"

namespace tsy {

using namespace editinteraction;

namespace {

// EnterState(FGuidelineDrag.State()) stores the guideline drag's own state values in FState, so
// both must number the guideline range the same way.
static_assert(EditState::GuidelineFirst == TGuidelineDrag::DiagonalPressed &&
              EditState::GuidelineLast == TGuidelineDrag::VerticalTurnPressed);

}  // namespace

// Manager, View, Guidelines and Host are held as references, so each must outlive the interaction;
// the guideline drag works on the same shared guideline settings.
TGlyphEditInteraction::TGlyphEditInteraction(TTrueTypeFontManager& Manager, int Glyph, const void* Window,
                                             const TGlyphViewport& View, TGuideLineSettings& Guidelines,
                                             TEditHost& Host)
    : FManager(Manager),
      FGlyph(Glyph),
      FWindow(Window),
      FView(View),
      FGuidelines(Guidelines),
      FGuidelineDrag(Guidelines),
      FHost(Host) {}

TGlyphEditInteraction::~TGlyphEditInteraction() = default;

// SetState runs first so any drag, transform or new contour of the old glyph is dropped while
// FGlyph still names that glyph.
void TGlyphEditInteraction::SetGlyph(int Glyph) {
  SetState(EditState::Normal);
  FGlyph = Glyph;
}

// ---- Helpers -----------------------------------------------------------------------

const TOutlineBase* TGlyphEditInteraction::Outline() const {
  // A negative or out-of-range glyph index yields null, which Kind reports as okEmpty and
  // UpdateStatus treats as having no selection text.
  const TFontOutlines& o = FManager.Font().Outlines;
  if (FGlyph < 0 || size_t(FGlyph) >= o.Count()) return nullptr;
  return o.Items(size_t(FGlyph));
}

int TGlyphEditInteraction::Kind() const {
  const TOutlineBase* o = Outline();
  return o ? o->GetKind() : okEmpty;
}

TSelectedGlyphEditWindowList& TGlyphEditInteraction::List() const { return FManager.EditWindows(); }

uint8_t TGlyphEditInteraction::EditMode() const { return List().GetEditMode(FWindow, FGlyph); }

TRealPoint TGlyphEditInteraction::FontAt(int X, int Y) const { return {FView.ScreenToFontX(X), FView.ScreenToFontY(Y)}; }

// The test is per axis and strict: with a distance of 4 and a press at (10,10), a move to (14,13)
// stays a press, while (15,10) starts the drag.
bool TGlyphEditInteraction::PastDragDistance(int X, int Y) const {
  const int d = FHost.DragDistance();
  return std::abs(X - FPressPoint.X) > d || std::abs(Y - FPressPoint.Y) > d;
}

// ---- State ---------------------------------------------------------------------------

bool TGlyphEditInteraction::IsReadyState() const { return EditState::IsReady(FState); }

void TGlyphEditInteraction::SetState(int State) {
  // From outside the machine: whatever runs ends without a command.
  FLeftDown = false;
  FPendingGuidelineEdit = FPendingComposite = false;
  // This is computed before the resets below, so a drag that is dropped without a change of state
  // still gets a repaint that removes its copy or frame.
  const bool hadDrag = FDragCopy != nullptr || FGuidelineDrag.Active() || FState == EditState::Transforming;
  if (FGuidelineDrag.Active() && !EditState::IsGuideline(State)) FGuidelineDrag.Abort();
  RestoreScaleOrigin();
  FDragCopy.reset();
  const int old = FState;
  // The new contour is discarded only when the state actually leaves NewContour; setting the state
  // it already has keeps the points entered so far.
  if (State != old) {
    FState = State;
    if (old == EditState::NewContour) {
      FNewContour.Clear();
      FHost.ShowNewContourWindow(false);
    }
    FHost.UpdateMeasureWindow();
    if (!EditState::KeepsDrawingTools(State)) FHost.ResetDrawingTools();
  }
  if (hadDrag || State != old) FHost.Repaint();
}

// Unlike SetState, this keeps the drag copy, pending double-click flags and button state, and it
// does not repaint; entering the current state does nothing.
void TGlyphEditInteraction::EnterState(int S) {
  if (S == FState) return;
  FState = S;
  FHost.UpdateMeasureWindow();
  if (!EditState::KeepsDrawingTools(S)) FHost.ResetDrawingTools();
}

void TGlyphEditInteraction::GlyphChanged() {
  if (EditState::HoldsGlyph(FState)) SetState(EditState::Normal);
}

void TGlyphEditInteraction::ZoomChanged() {
  if (!EditState::SurvivesZoom(FState)) SetState(EditState::Normal);
}

void TGlyphEditInteraction::ArmZoom(bool In) {
  FZoomDirection = In ? 1 : 2;
  SetState(EditState::ZoomArmed);
  FHost.SetCursor(In ? TEditCursor::ZoomIn : TEditCursor::ZoomOut);
}

void TGlyphEditInteraction::ToggleEditMode() {
  // Both selections end up empty: SetEditMode clears the mode being left, and the mode being
  // entered is cleared here.
  const uint8_t mode = EditMode() == emPoint ? emContour : emPoint;
  List().SetEditMode(FWindow, FGlyph, mode);  // clears the selection of the mode left
  if (mode == emPoint)
    List().ClearPoints(FWindow, FGlyph);
  else
    List().ClearContours(FWindow, FGlyph);
  FHost.Repaint();
  FHost.StateChanged();
}

// ---- Press ---------------------------------------------------------------------------

void TGlyphEditInteraction::Press(int X, int Y, TMouseButton Button, TModifiers Mods) {
  // Only a left press sets FLeftDown, so a right or middle press never blocks a later left press.
  if (FLeftDown) return;  // a second button while dragging is ignored
  if (Button == TMouseButton::Left) FLeftDown = true;
  FPressPoint = FCurrentPoint = {X, Y};
  const bool left = Button == TMouseButton::Left;
  switch (FState) {
    case EditState::Normal: PressNormal(X, Y, Button, Mods); break;
    case EditState::ZoomArmed:
      // A left press with Alt while zooming in, or without Alt while zooming out, zooms out by
      // 0.8. ZoomOutDone then keeps the following release from also zooming in.
      if (left && Mods.Alt == (FZoomDirection == 1)) {
        FHost.ZoomAtPoint(X, Y, FView.ZoomFactor() * 0.8);
        EnterState(EditState::ZoomOutDone);
      }
      break;
    case EditState::NewContour: PressNewContour(X, Y, Button, Mods); break;
    case EditState::FreehandArmed:
      if (!left) break;
      // The lasso starts at the press point in font units; without Shift it replaces the whole
      // selection, and with Shift it adds to it.
      FLasso.Clear();
      EnterState(EditState::Lasso);
      {
        const TRealPoint p = FontAt(X, Y);
        FLasso.AddPoint({p.X, p.Y, true});
      }
      if (!Mods.Shift) {
        List().ClearMembers(FWindow, FGlyph);
        List().ClearContours(FWindow, FGlyph);
        List().ClearPoints(FWindow, FGlyph);
        FHost.Repaint();
        FHost.StateChanged();
      }
      break;
    case EditState::MeasureArmed:
      if (!left) break;
      // Start and end coincide until the first move, so the measured length starts at zero.
      FMeasureStart = FMeasureEnd = MeasurePointAt(X, Y);
      EnterState(EditState::Measuring);
      FHost.Repaint();
      break;
    default: break;
  }
}

void TGlyphEditInteraction::PressNormal(int X, int Y, TMouseButton Button, TModifiers Mods) {
  const bool left = Button == TMouseButton::Left;
  const int kind = Kind();
  // A point, contour or member pressed is selected; a right or middle press
  // starts nothing more: the context menu follows.
  auto pressedItem = [&] {
    FHost.Repaint();
    FHost.StateChanged();
    // FState is set directly, without EnterState's notifications, so a right or middle press
    // leaves no pressed state behind; Release ignores those buttons anyway.
    if (!left) FState = EditState::Normal;
  };

  // 1. Handles of the selection frame.
  if (left && PressHandle(X, Y)) return;
  // 2. A point.
  if (PressPoint(X, Y, Mods)) return pressedItem();
  // 3. A contour.
  TContourSelection inside;
  // Only a simple glyph has contours to hit. In point mode a press inside a contour selects
  // nothing, but it still blocks the bearing and guideline steps below, so it falls through to
  // clearing the selection.
  const bool inContour = kind == okSimple && InsideContour(X, Y, inside);
  if (inContour && EditMode() == emContour) {
    PressContour(inside, Mods);
    return pressedItem();
  }
  // 4. A member of a composite.
  if (PressMember(X, Y, Mods)) return pressedItem();
  // 5. Bearing lines.
  if (left && (kind != okSimple || (Options.ShowBearings && !inContour))) {
    // For a glyph that is not simple, the bearing lines can be hit even when ShowBearings is off.
    // HitBearing's non-zero result is itself the state to enter.
    if (const int s = HitBearing(X)) {
      EnterState(s);
      FHost.SetCursor(TEditCursor::SplitH);
      return;
    }
  }
  // 6. Guidelines.
  if (left && !(kind == okSimple && inContour) && Options.ShowGuidelines && !Options.LockGuidelines &&
      FGuidelineDrag.Press(FView, X, Y, Mods.Shift, Mods.Ctrl)) {
    EnterState(FGuidelineDrag.State());
    return;
  }
  // 7. Nothing: clear the selection.
  if (!Mods.Shift) {
    // Members exist only in composites, so only they clear the member selection.
    List().ClearPoints(FWindow, FGlyph);
    List().ClearContours(FWindow, FGlyph);
    if (kind == okComposite) List().ClearMembers(FWindow, FGlyph);
    FHost.Repaint();
    FHost.StateChanged();
  }
}

void TGlyphEditInteraction::DoubleClick(int X, int Y, TMouseButton Button, TModifiers Mods) {
  if (Button == TMouseButton::Left && FState != EditState::ZoomArmed && FState != EditState::NewContour &&
      !FLeftDown) {
    // A guideline counts where the press would take it: in the normal state,
    // and for a simple glyph only outside its contours.
    TContourSelection inside;
    // This must agree with PressNormal: in step 6 a press inside a contour of a simple glyph never
    // reaches the guidelines.
    const bool guideline = FState == EditState::Normal && Options.ShowGuidelines && !Options.LockGuidelines &&
                           !(Kind() == okSimple && InsideContour(X, Y, inside)) &&
                           HitTestGuidelines(FView, FGuidelines, X, Y).Guideline;
    if (guideline) {
      // The dialog is only noted here and opens after the release, once the press below has
      // finished. A SetState before that clears the flag and cancels it.
      FPendingGuidelineEdit = true;
      FPendingAt = {X, Y};
    } else if (Kind() == okComposite) {
      FPendingComposite = true;
    } else if (Kind() == okSimple || Kind() == okEmpty) {
      ToggleEditMode();
    }
  }
  // The second click is a press as well.
  Press(X, Y, Button, Mods);
}

// ---- Move ----------------------------------------------------------------------------

void TGlyphEditInteraction::UpdateStatus(int X, int Y) {
  const TOutlineBase* o = Outline();
  std::string selection;
  if (o) {
    TGlyphSelection members;
    TContourSelection contours;
    TPointSelection points;
    List().GetMembers(FWindow, FGlyph, members);
    List().GetContours(FWindow, FGlyph, contours);
    List().GetPoints(FWindow, FGlyph, points);
    selection = SelectionStatusText(*o, EditMode(), members, contours, points);
  }
  const TRealPoint p = FontAt(X, Y);
  std::string text0 = Fmt("(%.0f,%.0f)", p.X, p.Y);
  if (FState == EditState::Transforming && List().GetHandleKind(FWindow, FGlyph) == 2 && FHandleIndex % 2 == 0) {
    // The angle is wrapped into [0, 2π): a turn of -π/2 gives fmod -π/2, plus 2π is 3π/2, shown as
    // "rotating: 270.0 degrees".
    double a = std::fmod(RotationAngle(), 2 * std::numbers::pi);
    if (a < 0) a += 2 * std::numbers::pi;
    text0 = Fmt("rotating: %.1f degrees", a * 180 / std::numbers::pi);
  }
  // A guideline drag's own text replaces the coordinates, and measuring replaces the selection
  // text with the measurement.
  if (!FGuidelineDrag.StatusText().empty()) text0 = FGuidelineDrag.StatusText();
  if (FState == EditState::Measuring) selection = MeasureText();
  FHost.ShowStatus(text0, selection);
}

void TGlyphEditInteraction::Move(int X, int Y, TModifiers Mods) {
  FCurrentPoint = {X, Y};
  const int s = FState;
  if (FLeftDown) {
    // DragAfter maps a pressed state to the drag it becomes; a state that maps to itself has no
    // drag to start.
    if (const int drag = EditState::DragAfter(s); drag != s) {
      if (PastDragDistance(X, Y)) {
        EnterState(drag);
        if (EditState::MovesItems(drag))
          StartDrag();
        else if (drag == EditState::Transforming)
          StartTransform();
      }
    }
    // This switch tests the state from before the promotion, and the next one tests the new state.
    // The move that starts a drag therefore already updates it.
    switch (s) {
      case EditState::Lasso: {
        const TRealPoint p = FontAt(X, Y);
        FLasso.AddPoint({p.X, p.Y, true});
        break;
      }
      case EditState::Measuring:
        FMeasureEnd = MeasurePointAt(X, Y);
        FHost.UpdateMeasureWindow();
        break;
      default:
        if (EditState::IsGuideline(s) && FGuidelineDrag.Active()) {
          FGuidelineDrag.Move(FView, X, Y, FHost.DragDistance());
          EnterState(FGuidelineDrag.State());
        }
        break;
    }
    switch (FState) {
      case EditState::PointsDrag:
      case EditState::ContoursDrag:
      case EditState::MembersDrag: UpdateDrag(X, Y, Mods); break;
      case EditState::Transforming: UpdateTransform(X, Y); break;
      // The transform origin follows the mouse live, so the frame is drawn around the new centre
      // while it is dragged.
      case EditState::CentreDrag: List().StoreTransformOrigin(FWindow, FGlyph, FontAt(X, Y)); break;
      default: break;
    }
  } else if (s == EditState::NewContour) {
    FNewContourPosition = NewContourPositionAt(X, Y, Mods);
    FNewContourHasPosition = true;
  }
  UpdateStatus(X, Y);

  const TEditCursor cursor = StateCursor(X, Y, Mods);
  FHost.SetCursor(cursor);
  // A full repaint is needed when the state changed or a drag alters the glyph picture; otherwise
  // only the overlays are redrawn.
  const bool picture = FState != s || FState == EditState::PointsDrag || FState == EditState::ContoursDrag ||
                       FState == EditState::MembersDrag || FState == EditState::CentreDrag ||
                       EditState::IsGuideline(FState);
  if (picture)
    FHost.Repaint();
  else
    FHost.RefreshOverlay();
}

// ---- Release -------------------------------------------------------------------------

void TGlyphEditInteraction::Release(int X, int Y, TMouseButton Button, TModifiers Mods) {
  if (Button != TMouseButton::Left) return;
  // A release with no left press of this machine, such as one whose press was ignored, is dropped.
  if (!FLeftDown) return;
  FLeftDown = false;
  FCurrentPoint = {X, Y};
  const int s = FState;
  switch (s) {
    case EditState::RubberBand:
      // Normal is entered before selecting, so the rubber-band overlay is gone when the selection
      // repaints.
      EnterState(EditState::Normal);
      SelectInBand(X, Y);
      break;
    case EditState::ZoomArmed:
      FHost.ZoomAtPoint((X + FPressPoint.X) / 2, (Y + FPressPoint.Y) / 2, FView.ZoomFactor() * 1.25);
      break;
    case EditState::ZoomRect: {
      const int w = std::abs(X - FPressPoint.X), h = std::abs(Y - FPressPoint.Y);
      const int d = FHost.DragDistance();
      double factor = 1.25;
      // A rectangle within the drag distance counts as a click and zooms by 1.25. Otherwise the
      // tighter side decides: in an 800×600 view, a 200×100 rectangle gives min(4, 6) = 4. A zero
      // side is HUGE_VAL, so the other side alone decides.
      if (w > d || h > d) {
        const double fw = w > 0 ? double(FView.Width()) / w : HUGE_VAL;
        const double fh = h > 0 ? double(FView.Height()) / h : HUGE_VAL;
        factor = std::min(fw, fh);
      }
      FHost.ZoomAtPoint((X + FPressPoint.X) / 2, (Y + FPressPoint.Y) / 2, FView.ZoomFactor() * factor);
      EnterState(EditState::ZoomArmed);
      break;
    }
    case EditState::ZoomOutDone: EnterState(EditState::ZoomArmed); break;
    case EditState::LeftBearingDrag:
    case EditState::AdvanceDrag:
    case EditState::PointsDrag:
    case EditState::ContoursDrag:
    case EditState::MembersDrag:
      // The release may come where no move was reported.
      UpdateDrag(X, Y, Mods);
      Commit(s, X, Y, Mods);
      break;
    case EditState::Transforming:
      UpdateTransform(X, Y);
      Commit(s, X, Y, Mods);
      break;
    case EditState::SelectedContourPressed:
      EnterState(EditState::Normal);
      // A press on an already selected contour without a drag switches handle kind 1 to 2; any
      // other kind becomes 1.
      List().SetHandleKind(FWindow, FGlyph, List().GetHandleKind(FWindow, FGlyph) == 1 ? 2 : 1);
      FHost.Repaint();
      FHost.StateChanged();
      break;
    case EditState::CentreDrag:
      EnterState(EditState::Normal);
      List().StoreTransformOrigin(FWindow, FGlyph, FontAt(X, Y));
      FHost.Repaint();
      break;
    case EditState::Lasso:
      EnterState(EditState::Normal);
      SelectInLasso();
      break;
    case EditState::MeasureArmed:
    case EditState::Measuring:
      EnterState(EditState::MeasureArmed);
      FHost.Repaint();
      break;
    default:
      if (EditState::IsGuideline(s)) {
        // GuidelinesChanged is sent only when an active drag's release reports a change; a mere
        // click on a guideline only repaints.
        const bool changed = FGuidelineDrag.Active() && FGuidelineDrag.Release(FView, X, Y, Mods.Ctrl);
        EnterState(EditState::Normal);
        if (changed) FHost.GuidelinesChanged();
        FHost.Repaint();
      } else if (s == EditState::LeftBearingPressed || s == EditState::AdvancePressed ||
                 s == EditState::PointPressed || s == EditState::ContourPressed ||
                 s == EditState::HandlePressed || s == EditState::CentrePressed || s == EditState::MemberPressed ||
                 s == EditState::Toggled) {
        EnterState(EditState::Normal);
      }
  }
  FHost.SetCursor(TEditCursor::Default);
  // Move is skipped when a dialog is pending; otherwise it refreshes the cursor, status and paint
  // for the mouse position after the release.
  if (FPendingGuidelineEdit || FPendingComposite)
    RunPendingDoubleClick();
  else
    Move(X, Y, Mods);
}

bool TGlyphEditInteraction::Commit(int State, int X, int Y, TModifiers Mods) {
  // The drag ends before the command runs, so an error from the command
  // leaves a window that is ready again.
  const TRealPoint d{FDragPosition.X - FPressedPosition.X, FDragPosition.Y - FPressedPosition.Y};
  // The offset is computed first from positions that UpdateDrag kept, and it does not depend on
  // the copy released here.
  FDragCopy.reset();
  EnterState(EditState::Normal);
  FHost.Repaint();
  bool done = false;
  const int g = FGlyph;
  switch (State) {
    case EditState::LeftBearingDrag:
    case EditState::AdvanceDrag: {
      double x0 = 0, x1 = 0;
      // Without both bearing positions nothing runs and done stays false, so no StateChanged is
      // sent.
      if (!Bearings(x0, x1)) break;
      const double mouse = FView.ScreenToFontX(X);
      if (State == EditState::LeftBearingDrag)
        FManager.ChangeBearings(g, x1, mouse);
      else
        FManager.ChangeBearings(g, mouse, x0);
      done = true;
      break;
    }
    case EditState::PointsDrag:
      // A point drag back to its start runs no command and returns false.
      if (d.X == 0 && d.Y == 0) break;
      FManager.MovePoints(g, d.X, d.Y);
      done = true;
      break;
    case EditState::ContoursDrag:
    case EditState::MembersDrag: {
      // Ctrl drops copies where the drag ended, even where it started.
      const bool contours = State == EditState::ContoursDrag;
      auto command = Mods.Ctrl ? (contours ? &TTrueTypeFontManager::DuplicateContours
                                           : &TTrueTypeFontManager::DuplicateMembers)
                               : (contours ? &TTrueTypeFontManager::MoveContours : &TTrueTypeFontManager::MoveMembers);
      // Without Ctrl a zero move runs no command, yet done is still true, so StateChanged is sent
      // for the unchanged selection.
      if (Mods.Ctrl || d.X != 0 || d.Y != 0) (FManager.*command)(g, d.X, d.Y);
      done = true;
      break;
    }
    case EditState::Transforming: FinishTransform(); done = true; break;
    default: break;
  }
  if (done) {
    FHost.Repaint();
    FHost.StateChanged();
  }
  // This tells the caller whether the gesture ended in a command.
  return done;
}

void TGlyphEditInteraction::RunPendingDoubleClick() {
  if (FPendingGuidelineEdit) {
    // Each flag is cleared before its dialog opens, so a re-entrant release cannot open it twice.
    FPendingGuidelineEdit = false;
    FHost.OpenGuidelineProperties(FPendingAt.X, FPendingAt.Y);
    FHost.StateChanged();
    FHost.GuidelinesChanged();
  }
  if (FPendingComposite) {
    FPendingComposite = false;
    TGlyphSelection sel;
    List().GetMembers(FWindow, FGlyph, sel);
    // With no member or several members selected, the dialog is asked for member 0.
    FHost.OpenCompositeProperties(sel.Count() == 1 ? sel.Items(0) : 0);
  }
}

// ---- Overlays --------------------------------------------------------------------------

TEditOverlay TGlyphEditInteraction::Overlay() const {
  TEditOverlay o;
  auto screen = [&](double X, double Y) { return FView.FontToScreen(X, Y); };
  switch (FState) {
    case EditState::RubberBand:
    case EditState::ZoomRect:
      // The rectangle is normalized whatever the drag direction: a press at (50,40) with the mouse
      // at (10,90) gives left 10, top 40, right 50, bottom 90.
      o.RubberBand = TIntRect{std::min(FPressPoint.X, FCurrentPoint.X), std::min(FPressPoint.Y, FCurrentPoint.Y),
                              std::max(FPressPoint.X, FCurrentPoint.X), std::max(FPressPoint.Y, FCurrentPoint.Y)};
      break;
    case EditState::LeftBearingDrag:
    case EditState::AdvanceDrag: o.BearingLineX = FCurrentPoint.X; break;
    case EditState::Transforming: o.TransformShape = TransformShape(); break;
    case EditState::NewContour: {
      TContour line = FNewContour;
      // The line ends at the tentative next position as an on-curve point, but no marker is drawn
      // there.
      if (FNewContourHasPosition) line.AddPoint({FNewContourPosition.X, FNewContourPosition.Y, true});
      o.NewContourLine = ContourOutlinePolyline(line, OutlineMapping(FView));
      for (const TTrueTypePoint& p : FNewContour.Points)
        o.NewContourPoints.push_back({screen(RoundHalfUp(p.X), RoundHalfUp(p.Y)), p.OnCurve});
      break;
    }
    case EditState::Lasso:
      for (const TTrueTypePoint& p : FLasso.Points) o.Lasso.push_back(screen(p.X, p.Y));
      break;
    case EditState::Measuring:
      o.MeasureLine = std::pair{screen(FMeasureStart.X, FMeasureStart.Y), screen(FMeasureEnd.X, FMeasureEnd.Y)};
      break;
    default:
      if (EditState::IsGuideline(FState)) o.GuidelineLine = FGuidelineDrag.Feedback(FView);
  }
  return o;
}

}  // namespace tsy

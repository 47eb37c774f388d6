#pragma once
// The interaction states of the glyph edit window and what each one means
// to the machine: one table to read before any gesture's code.

namespace tsy {

namespace EditState {
constexpr int Normal = 0, RubberBand = 1, ZoomArmed = 2, ZoomRect = 3, ZoomOutDone = 4;
constexpr int LeftBearingPressed = 5, AdvancePressed = 6, LeftBearingDrag = 7, AdvanceDrag = 8;
constexpr int PointPressed = 9, PointsDrag = 10, ContourPressed = 11, SelectedContourPressed = 12;
constexpr int ContoursDrag = 13, HandlePressed = 14, Transforming = 15, CentrePressed = 16, CentreDrag = 17;
constexpr int NewContour = 18, MemberPressed = 31, MembersDrag = 32, FreehandArmed = 33, Lasso = 34;
constexpr int MeasureArmed = 35, Measuring = 36, Toggled = 37;
// 19 to 30 are the guideline drag's own states (TGuidelineDrag::TState).
constexpr int GuidelineFirst = 19, GuidelineLast = 30;

constexpr bool IsGuideline(int S) { return S >= GuidelineFirst && S <= GuidelineLast; }

// States in which no gesture runs, so the window's commands may act on the glyph.
constexpr bool IsReady(int S) { return S == Normal || S == ZoomArmed || S == FreehandArmed || S == MeasureArmed; }

// States after which no command follows and the window's drawing tools stay
// as they are (zoom, freehand and measure).
constexpr bool KeepsDrawingTools(int S) {
  return S == ZoomArmed || S == ZoomRect || S == ZoomOutDone || S == FreehandArmed || S == Lasso ||
         S == MeasureArmed || S == Measuring;
}

// States a zoom change lets run: none of them holds positions in pixels
// of the old zoom that a command would use.
constexpr bool SurvivesZoom(int S) {
  return S == Normal || S == ZoomArmed || S == ZoomRect || S == FreehandArmed || S == MeasureArmed;
}

// States that work from what the glyph was at the press: its points,
// contours, members, handles and bearings.
constexpr bool HoldsGlyph(int S) {
  return (S >= LeftBearingPressed && S <= CentreDrag) || S == MemberPressed || S == MembersDrag || S == Toggled;
}

// What a press turns into once the mouse moves past the drag distance; the
// state itself where a move starts nothing.
constexpr int DragAfter(int S) {
  switch (S) {
    case Normal: return RubberBand;
    case ZoomArmed: return ZoomRect;
    case LeftBearingPressed: return LeftBearingDrag;
    case AdvancePressed: return AdvanceDrag;
    case PointPressed: return PointsDrag;
    case ContourPressed:
    case SelectedContourPressed: return ContoursDrag;
    case MemberPressed: return MembersDrag;
    case HandlePressed: return Transforming;
    case CentrePressed: return CentreDrag;
    default: return S;
  }
}

// Drags that move a copy of the glyph's items until the release.
constexpr bool MovesItems(int S) { return S == PointsDrag || S == ContoursDrag || S == MembersDrag; }

}  // namespace EditState

}  // namespace tsy

#pragma once
// Editing a glyph with the mouse, as a state machine without a window: the
// window feeds it presses, moves, releases and double clicks in paint-box
// pixels and draws what it reports. Every change to the font is one of the
// document manager's commands, run at the release; a drag that ends any
// other way (Esc, losing the window, a zoom change) changes nothing.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "glyphview/editsnapping.h"
#include "glyphview/editstate.h"
#include "glyphview/guidelinedrag.h"
#include "glyphview/viewport.h"
#include "outline/contour.h"
#include "outline/selections.h"

namespace tsy {

class TTrueTypeFontManager;
class TOutlineBase;
class TOutlineComposite;
class TSelectedGlyphEditWindowList;

enum class TMouseButton { Left, Right, Middle };

struct TModifiers {
  bool Shift = false, Ctrl = false, Alt = false;
};

// The mouse cursors the window shows; the program draws its own images for
// the first group, the rest are the system's.
enum class TEditCursor {
  Default,
  ZoomIn, ZoomOut, Select, SelectContour, SelectPoint, MoveContour, MovePoint, Rotate, AddContour,
  GuidelineToDiagonal, Duplicate, Freehand, Measure,
  SizeAll, SplitH, SplitV, SizeVer, SizeHor, SizeFDiag, SizeBDiag,
};

// What the machine asks of its window. Every call has a harmless default,
// so a test host overrides only what it watches.
class TEditHost {
public:
  virtual ~TEditHost() = default;
  virtual void Repaint() {}
  // Only the overlays changed: the glyph picture can stay.
  virtual void RefreshOverlay() {}
  // Zooms about paint-box pixel (X, Y); the window keeps its scroll bars in
  // step and calls back ZoomChanged when the factor changed.
  virtual void ZoomAtPoint(int X, int Y, double Zoom) {}
  virtual void ShowStatus(const std::string& Text0, const std::string& Text1) {}
  virtual void SetCursor(TEditCursor Cursor) {}
  // The glyph, mode or selection changed (NotifyStateChanged).
  virtual void StateChanged() {}
  // Sent on every change of the interaction state.
  virtual void UpdateMeasureWindow() {}
  // The main window shows the Selection tool pressed again.
  virtual void ResetDrawingTools() {}
  virtual void ShowNewContourWindow(bool Show) {}
  // The shared guidelines changed: every edit window repaints.
  virtual void GuidelinesChanged() {}
  // Dialogs a double click asks for, opened after the release.
  virtual void OpenGuidelineProperties(int X, int Y) {}
  virtual void OpenCompositeProperties(int Member) {}
  // The system's drag threshold in pixels.
  virtual int DragDistance() const { return 4; }
};

// Settings the interaction reads; the window refreshes them before events.
struct TEditOptions {
  TSnapOptions Snap;
  bool ShowBearings = true;
  bool ShowGuidelines = true;
  bool LockGuidelines = false;
};

// Overlays of the current interaction in paint-box pixels, drawn over the
// glyph picture on every paint (never into it).
struct TEditOverlay {
  std::optional<TIntRect> RubberBand;                    // dotted rectangle
  std::optional<int> BearingLineX;                       // dotted vertical line
  std::vector<TIntPoint> TransformShape;                 // dotted closed polygon
  std::vector<TIntPoint> NewContourLine;                 // open polyline
  std::vector<std::pair<TIntPoint, bool>> NewContourPoints;  // marker, on-curve
  std::vector<TIntPoint> Lasso;                          // open polyline
  std::optional<std::pair<TIntPoint, TIntPoint>> MeasureLine;
  std::optional<std::pair<TIntPoint, TIntPoint>> GuidelineLine;  // dotted
};

class TGlyphEditInteraction {
public:
  TGlyphEditInteraction(TTrueTypeFontManager& Manager, int Glyph, const void* Window, const TGlyphViewport& View,
                        TGuideLineSettings& Guidelines, TEditHost& Host);
  ~TGlyphEditInteraction();

  void SetGlyph(int Glyph);
  int Glyph() const { return FGlyph; }
  TEditOptions Options;

  // ---- Events (pixels of the paint box)
  void Press(int X, int Y, TMouseButton Button, TModifiers Mods);
  void Move(int X, int Y, TModifiers Mods);
  void Release(int X, int Y, TMouseButton Button, TModifiers Mods);
  // The second press of a double click: the double-click rule, then the
  // press itself (the platform sends no separate press for it).
  void DoubleClick(int X, int Y, TMouseButton Button, TModifiers Mods);
  // A press on a ruler drags a new guideline into the paint box; moves and
  // the release come in paint-box pixels.
  void RulerPress(bool HorizontalRuler);

  // ---- State
  int State() const { return FState; }
  // Ends whatever runs without a command (Esc, deactivation, zoom change).
  void SetState(int State);
  bool IsReadyState() const;
  bool LeftButtonDown() const { return FLeftDown; }
  // The window's zoom changed: a drag in progress is dropped.
  void ZoomChanged();
  // The glyph changed by other means than this machine (an undo while the
  // button is held): a press or drag of its items is dropped.
  void GlyphChanged();

  // ---- Tools
  void ArmZoom(bool In);
  int ZoomDirection() const { return FZoomDirection; }  // 1 in, 2 out
  void ArmFreehand() { SetState(EditState::FreehandArmed); }
  void ArmMeasure() { SetState(EditState::MeasureArmed); }
  void ToggleEditMode();

  // ---- New contour (the "New Contour" tool window)
  void StartNewContour();
  void ApplyNewContour();
  void BackNewContour();
  void CancelNewContour();
  void SnapNewContourToStart();
  const TContour& NewContour() const { return FNewContour; }
  TRealPoint NewContourPosition() const { return FNewContourPosition; }

  // ---- Measuring
  TIntPoint MeasureStart() const { return FMeasureStart; }
  TIntPoint MeasureEnd() const { return FMeasureEnd; }
  bool IsMeasuring() const { return FState == EditState::Measuring; }
  double MeasureLength() const;
  // Counter-clockwise from +x in degrees, in [0, 360); 0 for no length.
  double MeasureAngle() const;
  std::string MeasureText() const;

  // ---- What the window draws
  const TOutlineBase* DragCopy() const { return FDragCopy.get(); }
  TEditOverlay Overlay() const;
  const TGuidelineDrag& GuidelineDrag() const { return FGuidelineDrag; }
  const TGuideline* HiddenGuideline(bool Ctrl) const { return FGuidelineDrag.Hidden(Ctrl); }

  // ---- Exposed for tests and the window
  TRealPoint DragPosition() const { return FDragPosition; }
  int HandleIndex() const { return FHandleIndex; }
  std::array<TIntPoint, 2> TransformRect() const { return {FFixedCorner, FMovingCorner}; }
  // Origin x, origin y, kx, ky.
  std::array<double, 4> SkewParameters() const { return FSkew; }
  double RotationAngle() const { return FRotationAngle - FRotationStartAngle; }
  const TContour& LassoContour() const { return FLasso; }

  // Pixel angle from P to Q, growing as Q turns counter-clockwise on screen.
  static double ScreenAngle(TIntPoint P, TIntPoint Q);
  // Handle positions 0-7 of a frame already rounded to whole units.
  static TIntPoint HandlePosition(const TFloatRect& Rounded, int Index);

private:
  struct THit;
  const TOutlineBase* Outline() const;
  int Kind() const;
  uint8_t EditMode() const;
  TSelectedGlyphEditWindowList& List() const;
  TRealPoint FontAt(int X, int Y) const;
  bool PastDragDistance(int X, int Y) const;
  // Enters state S from within the machine: the window hears of it, and
  // every state but zoom, freehand and measure puts its drawing tools back.
  void EnterState(int S);

  void PressNormal(int X, int Y, TMouseButton Button, TModifiers Mods);
  // A press on what each gesture works on: false when nothing of it is there.
  bool PressHandle(int X, int Y);
  bool PressPoint(int X, int Y, TModifiers Mods);
  void PressContour(const TContourSelection& Inside, TModifiers Mods);
  bool PressMember(int X, int Y, TModifiers Mods);
  int HitHandle(int X, int Y) const;
  bool HitPoint(int X, int Y, int& Contour, int& Point) const;
  bool InsideContour(int X, int Y, TContourSelection& Hits) const;
  bool HitMember(int X, int Y, int& Member) const;
  int HitBearing(int X) const;  // 5, 6 or 0
  bool Bearings(double& X0, double& X1) const;
  TEditCursor HoverCursor(int X, int Y, TModifiers Mods) const;
  TEditCursor StateCursor(int X, int Y, TModifiers Mods) const;

  void StartDrag();
  void UpdateDrag(int X, int Y, TModifiers Mods);
  void MoveCopiedMembers(const TOutlineComposite& Composite, double Dx, double Dy);
  void StartTransform();
  void UpdateTransform(int X, int Y);
  void FinishTransform();
  std::vector<TIntPoint> TransformShape() const;
  void RestoreScaleOrigin();
  bool Commit(int State, int X, int Y, TModifiers Mods);
  void SelectInBand(int X, int Y);
  void SelectInLasso();
  template <class TArea>
  void ToggleInArea(const TArea& Area);
  void PressNewContour(int X, int Y, TMouseButton Button, TModifiers Mods);
  TRealPoint NewContourPositionAt(int X, int Y, TModifiers Mods) const;
  TIntPoint MeasurePointAt(int X, int Y) const;
  void UpdateStatus(int X, int Y);
  void EndInteraction(bool Changed);
  void RunPendingDoubleClick();

  TTrueTypeFontManager& FManager;
  int FGlyph;
  const void* FWindow;
  const TGlyphViewport& FView;
  TGuideLineSettings& FGuidelines;
  TGuidelineDrag FGuidelineDrag;
  TEditHost& FHost;

  int FState = EditState::Normal;
  bool FLeftDown = false;
  TIntPoint FPressPoint, FCurrentPoint;
  TRealPoint FDragPosition;
  int FPressedContour = -1, FPressedPoint = -1;
  TRealPoint FPressedPosition;
  TSnapEdges FEdges;
  int FHandleIndex = 8;
  TIntPoint FFixedCorner, FMovingCorner;
  double FRotationStartAngle = 0, FRotationAngle = 0;
  std::array<double, 4> FSkew{0, 0, 0, 0};
  bool FSkewValid = false;
  TRealPoint FOriginBeforeScale;
  bool FScaleMovedOrigin = false;
  TFloatRect FPressFrame;  // the selection frame at the press (unrounded)
  int FZoomDirection = 1;
  TContour FNewContour;
  TRealPoint FNewContourPosition;
  bool FNewContourHasPosition = false;
  TContour FLasso;
  TIntPoint FLassoMouse;
  TIntPoint FMeasureStart, FMeasureEnd;
  std::unique_ptr<TOutlineBase> FDragCopy;
  bool FCtrlAtDrag = false;
  bool FPendingGuidelineEdit = false, FPendingComposite = false;
  bool FDoubleClickGuideline = false;
  TIntPoint FPendingAt;
};

}  // namespace tsy

// Pressing and dragging points (point mode) and contours (contour mode) of
// a simple glyph. A drag moves a copy the window draws; the glyph changes
// only by the command at the release. The same drag carries the members of
// a composite (see editinteraction_members.cpp).
#include "glyphview/editinteraction.h"

#include <cmath>
#include <memory>

#include "document/editwindowlist.h"
#include "document/fontmanager.h"
#include "glyphview/editinteraction_internal.h"
#include "glyphview/layers.h"
#include "outline/hittest.h"
#include "outline/outline.h"

namespace tsy {

using namespace editinteraction;

// Builds a font-unit square of kHitPixels around the mouse. Y + kHitPixels gives the lower font
// bound because screen and font Y run opposite ways.
bool TGlyphEditInteraction::HitPoint(int X, int Y, int& Contour, int& Point) const {
  const auto* simple = dynamic_cast<const TOutlineSimple*>(Outline());
  if (!simple) return false;
  const TFloatRect rect{std::nearbyint(FView.ScreenToFontX(X - kHitPixels)),
                        std::nearbyint(FView.ScreenToFontY(Y + kHitPixels)),
                        std::nearbyint(FView.ScreenToFontX(X + kHitPixels)),
                        std::nearbyint(FView.ScreenToFontY(Y - kHitPixels))};
  TPointSelection hits;
  // Only the first hit is used, in the order SelectPointsInRect reports them.
  if (!SelectPointsInRect(*simple, rect, hits) || hits.Count() == 0) return false;
  Contour = hits.Items(0).Contour;
  Point = hits.Items(0).Point;
  return true;
}

bool TGlyphEditInteraction::InsideContour(int X, int Y, TContourSelection& Hits) const {
  const auto* simple = dynamic_cast<const TOutlineSimple*>(Outline());
  if (!simple) return false;
  const TDeviceMapping m = OutlineMapping(FView);
  // Hits receives every contour containing the mouse. The result is true only when there is at
  // least one.
  return HitTestContours(*simple, {m.OriginX, m.OriginY}, m.Zoom, {X, Y}, Hits) && Hits.Count() > 0;
}

// Plain press on an unselected point replaces the selection. Shift adds it. Shift on a selected
// point removes it. A plain press on a selected point keeps the whole selection, so a drag moves
// all of it.
bool TGlyphEditInteraction::PressPoint(int X, int Y, TModifiers Mods) {
  int c = -1, p = -1;
  if (Kind() != okSimple || EditMode() != emPoint || !HitPoint(X, Y, c, p)) return false;
  const auto& simple = static_cast<const TOutlineSimple&>(*Outline());
  FPressedContour = c;
  FPressedPoint = p;
  const TTrueTypePoint& pt = simple.Contours[size_t(c)].Points[size_t(p)];
  FPressedPosition = {pt.X, pt.Y};
  // A point's snapping edges are just its own coordinates.
  FEdges = {{pt.X}, {pt.Y}, true};
  EnterState(EditState::PointPressed);
  if (List().IsPointSelected(FGlyph, c, p)) {
    if (Mods.Shift) List().DeselectPoint(FWindow, FGlyph, c, p);
  } else {
    if (!Mods.Shift) List().ClearPoints(FWindow, FGlyph);
    List().SelectPoint(FWindow, FGlyph, c, p);
  }
  return true;
}

// Inside must hold at least one contour. Any selected contour under the mouse counts as pressing
// the selection, but only the first one is selected or toggled.
void TGlyphEditInteraction::PressContour(const TContourSelection& Inside, TModifiers Mods) {
  const int32_t first = Inside.Items(0);
  if (!Mods.Shift) {
    bool anySelected = false;
    for (int i = 0; i < Inside.Count(); ++i) anySelected |= List().IsContourSelected(FGlyph, Inside.Items(i));
    if (anySelected) {
      EnterState(EditState::SelectedContourPressed);
    } else {
      EnterState(EditState::ContourPressed);
      List().ClearContours(FWindow, FGlyph);
      List().SelectContour(FWindow, FGlyph, first);
      // Handle kind 1 gives the new selection the scale handles.
      List().SetHandleKind(FWindow, FGlyph, 1);
    }
  } else {
    EnterState(EditState::Toggled);
    if (List().IsContourSelected(FGlyph, first))
      List().DeselectContour(FWindow, FGlyph, first);
    else
      List().SelectContour(FWindow, FGlyph, first);
  }
  // The frame is refreshed before it is read, so the press position and edges match the selection
  // just made.
  FManager.UpdateSelectionFrame(FGlyph);
  const TFloatRect f = List().GetSelectionFrame(FWindow, FGlyph);
  const TFloatRect r = RoundedFrame(f);
  FPressedPosition = {f.XMin, f.YMax};
  // The drag is anchored at the frame's XMin, YMax corner, and snapping uses the rounded frame
  // edges.
  FEdges = {{r.XMin, r.XMax}, {r.YMax, r.YMin}, false};
}

void TGlyphEditInteraction::StartDrag() {
  const TOutlineBase* o = Outline();
  if (!o) return;
  // The copy needs only what is drawn: contours or members and the bounds.
  if (const auto* simple = dynamic_cast<const TOutlineSimple*>(o)) {
    auto copy = std::make_unique<TOutlineSimple>();
    copy->Contours = simple->Contours;
    FDragCopy = std::move(copy);
  } else if (const auto* composite = dynamic_cast<const TOutlineComposite*>(o)) {
    auto copy = std::make_unique<TOutlineComposite>();
    copy->Members = composite->Members;
    FDragCopy = std::move(copy);
  }
  // Bounds are copied so the preview has them even for a composite, whose copy's bounds are never
  // recomputed here.
  if (FDragCopy) FDragCopy->Bounds = o->Bounds;
  // The drag starts at the press position, so no offset is applied until the mouse moves.
  FDragPosition = FPressedPosition;
}

void TGlyphEditInteraction::UpdateDrag(int X, int Y, TModifiers Mods) {
  const double zoom = FView.ZoomFactor();
  // Screen movement divided by zoom gives font units; Y is negated because screen Y grows the
  // other way.
  const TRealPoint moved{(X - FPressPoint.X) / zoom, -(Y - FPressPoint.Y) / zoom};
  // Alt bypasses snapping and uses the raw movement.
  if (Mods.Alt)
    FDragPosition = {FPressedPosition.X + moved.X, FPressedPosition.Y + moved.Y};
  else
    FDragPosition = SnapDragPosition(FView, &FGuidelines, Options.Snap, FPressedPosition, moved, FEdges);
  if (Mods.Shift) {
    // One axis only: the one the mouse moved along more.
    if (std::abs(X - FPressPoint.X) < std::abs(Y - FPressPoint.Y))
      FDragPosition.X = FPressedPosition.X;
    else
      FDragPosition.Y = FPressedPosition.Y;
  }
  // The offset is always measured from the press. Each call copies the glyph afresh below, so
  // moving 10 and then 12 units ends at 12, not 22.
  const double dx = FDragPosition.X - FPressedPosition.X, dy = FDragPosition.Y - FPressedPosition.Y;
  const TOutlineBase* o = Outline();
  if (!o || !FDragCopy) return;
  if (const auto* simple = dynamic_cast<const TOutlineSimple*>(o)) {
    auto* copy = static_cast<TOutlineSimple*>(FDragCopy.get());
    copy->Contours = simple->Contours;
    if (FState == EditState::PointsDrag) {
      TPointSelection sel;
      List().GetPoints(FWindow, FGlyph, sel);
      for (int i = 0; i < sel.Count(); ++i) {
        const TPointSelectionItem& it = sel.Items(i);
        // Selection entries that no longer fit the outline are skipped.
        if (it.Contour < 0 || size_t(it.Contour) >= copy->Contours.size()) continue;
        auto& pts = copy->Contours[size_t(it.Contour)].Points;
        if (it.Point < 0 || size_t(it.Point) >= pts.size()) continue;
        pts[size_t(it.Point)].X += dx;
        pts[size_t(it.Point)].Y += dy;
      }
    } else {
      TContourSelection sel;
      List().GetContours(FWindow, FGlyph, sel);
      for (int i = 0; i < sel.Count(); ++i) {
        const int32_t c = sel.Items(i);
        if (c < 0 || size_t(c) >= copy->Contours.size()) continue;
        for (TTrueTypePoint& p : copy->Contours[size_t(c)].Points) p.X += dx, p.Y += dy;
      }
    }
    // Recomputed so the preview's bounds follow the moved points.
    copy->UpdateBounds();
  } else if (const auto* composite = dynamic_cast<const TOutlineComposite*>(o)) {
    // Composites move the selected members' offsets instead.
    MoveCopiedMembers(*composite, dx, dy);
  }
}

}  // namespace tsy

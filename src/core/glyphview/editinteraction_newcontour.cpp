// Drawing a new contour point by point (the New Contour tool): a left press
// adds an on-curve point, any other an off-curve one, and a press on the
// first point closes the contour, added by one command.
#include "glyphview/editinteraction.h"

#include <cmath>

#include "document/fontmanager.h"
#include "glyphview/layers.h"
#include "outline/outline.h"

namespace tsy {

namespace {

// How near in pixels a press must come to the first point to close the contour.
constexpr int kNewContourClosePixels = 5;

}  // namespace

void TGlyphEditInteraction::StartNewContour() {
  SetState(EditState::Normal);
  FNewContour.Clear();
  FNewContourHasPosition = false;
  FState = EditState::NewContour;
  FHost.ShowNewContourWindow(true);
  FHost.UpdateMeasureWindow();
  FHost.ResetDrawingTools();
  FHost.SetCursor(TEditCursor::AddContour);
  List().ClearContours(FWindow, FGlyph);
  FHost.Repaint();
  FHost.StateChanged();
}

TRealPoint TGlyphEditInteraction::NewContourPositionAt(int X, int Y, TModifiers Mods) const {
  TRealPoint p = FontAt(X, Y);
  if (!Mods.Alt) p = SnapDragPosition(FView, &FGuidelines, Options.Snap, p, {0, 0}, {{p.X}, {p.Y}, true});
  if (Mods.Shift && FNewContour.Count() > 0) {
    const TTrueTypePoint& last = FNewContour.Points.back();
    if (std::fabs(p.X - last.X) >= std::fabs(p.Y - last.Y))
      p.Y = last.Y;
    else
      p.X = last.X;
  }
  return p;
}

void TGlyphEditInteraction::PressNewContour(int X, int Y, TMouseButton Button, TModifiers Mods) {
  if (FNewContour.Count() > 0) {
    const TTrueTypePoint& first = FNewContour.Points.front();
    const TIntPoint f = FView.FontToScreen(first.X, first.Y);
    if (std::abs(f.X - X) <= kNewContourClosePixels && std::abs(f.Y - Y) <= kNewContourClosePixels) {
      ApplyNewContour();
      // Leaving the state let go of the button; its release still ends the
      // click (cursor and hover feedback).
      FLeftDown = Button == TMouseButton::Left;
      return;
    }
  }
  const TRealPoint p = NewContourPositionAt(X, Y, Mods);
  const bool onCurve = Button == TMouseButton::Left || FNewContour.Count() == 0;
  FNewContour.AddPoint({p.X, p.Y, onCurve});
  FNewContourPosition = p;
  FNewContourHasPosition = true;
  FHost.RefreshOverlay();
}

void TGlyphEditInteraction::ApplyNewContour() {
  if (FState != EditState::NewContour) return;
  const TContour contour = FNewContour;
  const int kind = Kind();
  SetState(EditState::Normal);  // a fresh, empty contour for next time
  if (contour.Count() > 2 && (kind == okEmpty || kind == okSimple)) {
    FManager.AddNewContour(FGlyph, contour);
    FHost.Repaint();
    FHost.StateChanged();
  }
}

void TGlyphEditInteraction::BackNewContour() {
  if (FState != EditState::NewContour || FNewContour.Count() == 0) return;
  FNewContour.Points.pop_back();
  FHost.RefreshOverlay();
}

void TGlyphEditInteraction::CancelNewContour() {
  if (FState == EditState::NewContour) SetState(EditState::Normal);
}

void TGlyphEditInteraction::SnapNewContourToStart() {
  if (FState != EditState::NewContour || FNewContour.Count() == 0) return;
  const TTrueTypePoint& first = FNewContour.Points.front();
  FNewContourPosition = {first.X, first.Y};
  FNewContourHasPosition = true;
  FHost.RefreshOverlay();
}

}  // namespace tsy

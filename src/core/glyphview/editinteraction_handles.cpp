// Scaling, rotating and skewing the selected contours with the handles of
// the selection frame, and moving the centre the rotation turns about. The
// frame and the centre are the edit window list's; a scale moves the centre
// to the fixed side while it runs and puts it back when no command follows.
#include "glyphview/editinteraction.h"

#include <cmath>

#include "document/editwindowlist.h"
#include "document/fontmanager.h"
#include "glyphview/editinteraction_internal.h"
#include "outline/outline.h"

namespace tsy {

using namespace editinteraction;

namespace {

// Fixed corner and transformation origin of each scale handle.
constexpr int kFixedCorner[8] = {4, 6, 6, 6, 0, 0, 2, 2};
// Each origin is the opposite handle, (h + 4) % 8: handle 1 scales about handle 5. kFixedCorner
// instead always names a corner, so the rectangle from it to the moving corner spans the whole
// frame even for a middle handle.
constexpr int kScaleOrigin[8] = {4, 5, 6, 7, 0, 1, 2, 3};

}  // namespace

// Converts to reals for the free tsy::ScreenAngle; the qualified name is needed because this
// member hides it.
double TGlyphEditInteraction::ScreenAngle(TIntPoint P, TIntPoint Q) {
  return tsy::ScreenAngle(TRealPoint{double(P.X), double(P.Y)}, TRealPoint{double(Q.X), double(Q.Y)});
}

// Indices run around the frame starting at (XMin, YMin): even ones are corners, odd ones edge
// middles. Coordinates are truncated, and the middle uses integer division (x0 = 0, x1 = 101 gives
// 50). Any other index gives (0, 0).
TIntPoint TGlyphEditInteraction::HandlePosition(const TFloatRect& R, int Index) {
  const int x0 = int(R.XMin), x1 = int(R.XMax), y0 = int(R.YMin), y1 = int(R.YMax);
  const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
  switch (Index) {
    case 0: return {x0, y0};
    case 1: return {mx, y0};
    case 2: return {x1, y0};
    case 3: return {x1, my};
    case 4: return {x1, y1};
    case 5: return {mx, y1};
    case 6: return {x0, y1};
    case 7: return {x0, my};
    default: return {0, 0};
  }
}

// Returns -1 for no hit, 0 to 7 for a frame handle, or 9 for the rotation centre. Only a simple
// glyph in contour mode, with contours selected and a non-zero handle kind, has handles.
int TGlyphEditInteraction::HitHandle(int X, int Y) const {
  if (Kind() != okSimple || EditMode() != emContour) return -1;
  TContourSelection sel;
  List().GetContours(FWindow, FGlyph, sel);
  const uint8_t kind = List().GetHandleKind(FWindow, FGlyph);
  if (sel.Count() == 0 || kind == 0) return -1;
  // Rounding the frame makes the tested positions match the handles as they are drawn.
  const TFloatRect r = RoundedFrame(List().GetSelectionFrame(FWindow, FGlyph));
  // Each handle is hit within kHitPixels on both axes, so it takes a 7 by 7 pixel square.
  auto near = [&](double Fx, double Fy) {
    const TIntPoint p = FView.FontToScreen(Fx, Fy);
    return std::abs(p.X - X) <= kHitPixels && std::abs(p.Y - Y) <= kHitPixels;
  };
  // The centre is tested first, so it wins over a frame handle it covers.
  if (kind == 2) {
    const TRealPoint o = List().GetTransformOrigin(FWindow, FGlyph);
    if (near(o.X, o.Y)) return 9;
  }
  // Corners are tried before edge middles, so on a frame too small to separate them a corner wins.
  for (int h : {0, 2, 4, 6, 1, 5, 7, 3}) {
    const TIntPoint p = HandlePosition(r, h);
    if (near(p.X, p.Y)) return h;
  }
  return -1;
}

// The frame is kept as it was at the press, so each later step of the drag measures from the same
// frame.
bool TGlyphEditInteraction::PressHandle(int X, int Y) {
  const int h = HitHandle(X, Y);
  if (h < 0) return false;
  FHandleIndex = h;
  FPressFrame = List().GetSelectionFrame(FWindow, FGlyph);
  EnterState(h == 9 ? EditState::CentrePressed : EditState::HandlePressed);
  return true;
}

void TGlyphEditInteraction::StartTransform() {
  const uint8_t kind = List().GetHandleKind(FWindow, FGlyph);
  const TFloatRect r = RoundedFrame(FPressFrame);
  const int h = FHandleIndex;
  // Index 9 (the centre) has no transform; it is moved instead.
  if (h < 0 || h > 7) return;
  if (kind == 1) {
    FFixedCorner = HandlePosition(r, kFixedCorner[h]);
    FMovingCorner = HandlePosition(r, h);
    const TIntPoint o = HandlePosition(r, kScaleOrigin[h]);
    FOriginBeforeScale = List().GetTransformOrigin(FWindow, FGlyph);
    // From here on the origin sits at the opposite handle. This flag makes RestoreScaleOrigin put
    // the old origin back unless a stretch command is sent.
    FScaleMovedOrigin = true;
    List().StoreTransformOrigin(FWindow, FGlyph, {double(o.X), double(o.Y)});
  } else if (h % 2 == 0) {
    const TRealPoint o = List().GetTransformOrigin(FWindow, FGlyph);
    // Setting both angles to the same value starts the rotation at zero.
    FRotationStartAngle = FRotationAngle = ScreenAngle(FView.FontToScreen(o.X, o.Y), FPressPoint);
  } else {
    FSkew = {0, 0, 0, 0};
    FSkewValid = false;
  }
}

void TGlyphEditInteraction::UpdateTransform(int X, int Y) {
  const uint8_t kind = List().GetHandleKind(FWindow, FGlyph);
  const TFloatRect r = RoundedFrame(FPressFrame);
  const int h = FHandleIndex;
  if (h < 0 || h > 7) return;
  if (kind == 1) {
    // The mouse is taken in whole font units.
    const int mx = int(std::nearbyint(FView.ScreenToFontX(X))), my = int(std::nearbyint(FView.ScreenToFontY(Y)));
    switch (h) {
      case 1:
      // Top and bottom handles change only Y. X stays at XMax, so with the fixed corner at XMin
      // the rectangle spans the full width. Handles 3 and 7 do the same for Y.
      case 5: FMovingCorner = {int(r.XMax), my}; break;
      case 3: FMovingCorner = {mx, int(r.YMin)}; break;
      case 7: FMovingCorner = {mx, int(r.YMax)}; break;
      default: {
        // Corners keep the proportions: the smaller factor wins, each axis
        // keeping its own direction.
        const double w = r.XMax - r.XMin == 0 ? 1 : r.XMax - r.XMin;
        // A zero size becomes 1, so the factors below never divide by zero.
        const double hh = r.YMax - r.YMin == 0 ? 1 : r.YMax - r.YMin;
        const double fx = FFixedCorner.X, fy = FFixedCorner.Y;
        // Example: w 100, hh 200, fixed corner (0, 0), mouse (50, 300). Then sx is 0.5 and sy is
        // 1.5; sx is smaller, so m.Y becomes 0 + 0.5 * 200 = 100 and the corner is (50, 100).
        const double sx = (mx - fx) / w, sy = (my - fy) / hh;
        TIntPoint m{mx, my};
        if (std::fabs(sx) < std::fabs(sy))
          m.Y = int(std::nearbyint(fy + (sy < 0 ? -1 : 1) * std::fabs(sx) * hh));
        else
          m.X = int(std::nearbyint(fx + (sx < 0 ? -1 : 1) * std::fabs(sy) * w));
        FMovingCorner = m;
      }
    }
  } else if (h % 2 == 0) {
    const TRealPoint o = List().GetTransformOrigin(FWindow, FGlyph);
    const TIntPoint op = FView.FontToScreen(o.X, o.Y);
    // The start angle is recomputed from the stored origin on every move, so both angles are
    // measured about the same centre.
    FRotationStartAngle = ScreenAngle(op, FPressPoint);
    FRotationAngle = ScreenAngle(op, {X, Y});
  } else {
    const double zoom = FView.ZoomFactor();
    // The mouse movement is turned into font units, with the vertical part negated as the point
    // drag does.
    const double dx = (X - FPressPoint.X) / zoom, dy = -(Y - FPressPoint.Y) / zoom;
    const TFloatRect& f = FPressFrame;
    double ox = 0, oy = 0, kx = 0, ky = 0, divisor = 0;
    switch (h) {
      // Handles 1 and 5 lean sideways, so kx is dx over the height; handles 3 and 7 lean up or
      // down, so ky is dy over the width. Example: a 200-unit-high frame, handle 1 dragged 50
      // pixels right at zoom 1, gives kx = 50 / 200 = 0.25.
      case 1: ox = f.XMin, oy = f.YMax, divisor = f.YMax - f.YMin; break;
      case 5: ox = f.XMin, oy = f.YMin, divisor = f.YMin - f.YMax; break;
      case 3: ox = f.XMin, oy = f.YMax, divisor = f.XMin - f.XMax; break;
      case 7: ox = f.XMax, oy = f.YMax, divisor = f.XMax - f.XMin; break;
    }
    // A flat selection has no side to lean: the skew is ignored rather than
    // sent with an infinite factor.
    FSkewValid = divisor != 0 && std::isfinite(divisor);
    if (FSkewValid) {
      if (h == 1 || h == 5)
        kx = dx / divisor;
      else
        ky = dy / divisor;
      FSkewValid = std::isfinite(kx) && std::isfinite(ky);
    }
    // FSkew holds origin x, origin y, kx and ky. An invalid skew keeps the origin with zero
    // factors, so the preview shows no lean.
    FSkew = FSkewValid ? std::array<double, 4>{ox, oy, kx, ky} : std::array<double, 4>{ox, oy, 0, 0};
  }
}

void TGlyphEditInteraction::RestoreScaleOrigin() {
  // A scale that ran no command leaves the rotation centre where it was.
  if (!FScaleMovedOrigin) return;
  FScaleMovedOrigin = false;
  // The glyph check keeps a stale interaction from writing to index -1.
  if (FGlyph >= 0) List().StoreTransformOrigin(FWindow, FGlyph, FOriginBeforeScale);
}

void TGlyphEditInteraction::FinishTransform() {
  const uint8_t kind = List().GetHandleKind(FWindow, FGlyph);
  const int h = FHandleIndex;
  if (h < 0 || h > 7) return;
  if (kind == 1) {
    const TFloatRect r = RoundedFrame(FPressFrame);
    // hh is YMin - YMax, and ny is flipped the same way for handles past 3. Example: frame 0..100
    // by 0..200, handle 4, fixed (0, 0), moving (50, 100): nx = 50 and ny = -100, giving factors
    // 0.5 and 0.5.
    const double w = r.XMax - r.XMin, hh = r.YMin - r.YMax;
    const double fx = FFixedCorner.X, fy = FFixedCorner.Y, mx = FMovingCorner.X, my = FMovingCorner.Y;
    const double nx = (h == 0 || h == 6 || h == 7) ? fx - mx : mx - fx;
    const double ny = h <= 3 ? my - fy : fy - my;
    // Clearing the flag before the command leaves the origin at the scale's fixed side. Any zero
    // size or zero movement sends nothing and restores the old origin.
    if (w != 0 && hh != 0 && nx != 0 && ny != 0) {
      FScaleMovedOrigin = false;
      FManager.StretchContours(FGlyph, nx / w, ny / hh);
    } else {
      RestoreScaleOrigin();
    }
  } else if (h % 2 == 0) {
    const double theta = RotationAngle();
    // A rotation of zero sends no command.
    if (theta != 0) FManager.RotateContours(FGlyph, theta);
  } else if (FSkewValid && (FSkew[2] != 0 || FSkew[3] != 0)) {
    FManager.SkewContours(FGlyph, FSkew[0], FSkew[1], FSkew[2], FSkew[3]);
  }
}

// Returns the preview outline in screen pixels, built from the frame as it was at the press.
std::vector<TIntPoint> TGlyphEditInteraction::TransformShape() const {
  auto screen = [&](double X, double Y) { return FView.FontToScreen(X, Y); };
  const uint8_t kind = List().GetHandleKind(FWindow, FGlyph);
  const TFloatRect r = RoundedFrame(FPressFrame);
  if (kind == 1) {
    const TIntPoint a = screen(FFixedCorner.X, FFixedCorner.Y), b = screen(FMovingCorner.X, FMovingCorner.Y);
    // The scale preview is the axis-aligned rectangle between the fixed and moving corners.
    return {{a.X, a.Y}, {b.X, a.Y}, {b.X, b.Y}, {a.X, b.Y}};
  }
  std::vector<TIntPoint> shape;
  const double corners[4][2] = {{r.XMin, r.YMin}, {r.XMax, r.YMin}, {r.XMax, r.YMax}, {r.XMin, r.YMax}};
  // Each corner is rotated about the stored origin by the current angle with the usual rotation
  // matrix, and rounded to whole units before it is mapped to the screen.
  if (FHandleIndex % 2 == 0) {
    const TRealPoint c = List().GetTransformOrigin(FWindow, FGlyph);
    const double t = RotationAngle(), cs = std::cos(t), sn = std::sin(t);
    for (const auto& p : corners) {
      const double x = c.X + (p[0] - c.X) * cs - (p[1] - c.Y) * sn;
      const double y = c.Y + (p[1] - c.Y) * cs + (p[0] - c.X) * sn;
      shape.push_back(screen(RoundHalfUp(x), RoundHalfUp(y)));
    }
  } else {
    for (const auto& p : corners) {
      double x = p[0], y = p[1];
      // x shifts by its distance from the origin's y times kx. y then shifts using the already
      // shifted x.
      x += RoundHalfUp((FSkew[1] - y) * FSkew[2]);
      y += RoundHalfUp((FSkew[0] - x) * FSkew[3]);
      shape.push_back(screen(x, y));
    }
  }
  return shape;
}

}  // namespace tsy

// Measuring with the mouse: a line from the press to the mouse in whole
// font units, caught by the points it starts or ends on.
#include "glyphview/editinteraction.h"

#include <cmath>
#include <numbers>

#include "glyphview/editinteraction_internal.h"
#include "outline/outline.h"

namespace tsy {

using namespace editinteraction;

// A point under the mouse in a simple glyph catches the end of the line; otherwise the mouse
// position is used. Either way it is rounded to whole units.
TIntPoint TGlyphEditInteraction::MeasurePointAt(int X, int Y) const {
  int c = 0, p = 0;
  if (Kind() == okSimple && HitPoint(X, Y, c, p)) {
    const auto& simple = static_cast<const TOutlineSimple&>(*Outline());
    const TTrueTypePoint& pt = simple.Contours[size_t(c)].Points[size_t(p)];
    return {RoundHalfUp(pt.X), RoundHalfUp(pt.Y)};
  }
  const TRealPoint f = FontAt(X, Y);
  return {RoundHalfUp(f.X), RoundHalfUp(f.Y)};
}

// Euclidean distance: from (0, 0) to (3, 4) it is 5.
double TGlyphEditInteraction::MeasureLength() const {
  const double dx = double(FMeasureEnd.X) - FMeasureStart.X, dy = double(FMeasureEnd.Y) - FMeasureStart.Y;
  return std::sqrt(dx * dx + dy * dy);
}

// Gives degrees in [0, 360) counter-clockwise from +x, and 0 for a zero-length line. Example: dx
// 0, dy -1 gives -90, then 270.
double TGlyphEditInteraction::MeasureAngle() const {
  if (MeasureLength() == 0) return 0;
  const double dx = double(FMeasureEnd.X) - FMeasureStart.X, dy = double(FMeasureEnd.Y) - FMeasureStart.Y;
  double a = std::atan2(dy, dx) * 180 / std::numbers::pi;
  if (a < 0) a += 360;
  if (a >= 360) a -= 360;
  return a;
}

// The ends are shown as whole numbers, and length and angle to three decimals.
std::string TGlyphEditInteraction::MeasureText() const {
  return Fmt("(%.0f,%.0f) - (%.0f,%.0f) length %1.3f angle %1.3f degrees", double(FMeasureStart.X),
             double(FMeasureStart.Y), double(FMeasureEnd.X), double(FMeasureEnd.Y), MeasureLength(),
             MeasureAngle());
}

}  // namespace tsy

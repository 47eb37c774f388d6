#include "glyphview/measurepanel.h"

#include <cmath>
#include <numbers>

#include "fontfile/fontexception.h"

namespace tsy {

double MeasureLength(TRealPoint Start, TRealPoint End) { return std::hypot(End.X - Start.X, End.Y - Start.Y); }

double MeasureAngle(TRealPoint Start, TRealPoint End) {
  const double dx = End.X - Start.X, dy = End.Y - Start.Y;
  if (dx == 0 && dy == 0) return 0;
  double degrees = std::atan2(dy, dx) * 180 / std::numbers::pi;
  if (degrees < 0) degrees += 360;
  // A tiny negative angle plus 360 can round to 360 itself.
  return degrees >= 360 ? 0 : degrees;
}

TMeasureTexts MeasureTexts(TRealPoint Start, TRealPoint End) {
  // Whatever prints as a zero prints without a sign.
  auto plain = [](double V) { return std::fabs(V) <= 0.5 ? 0.0 : V; };
  return {Format("(%.0f, %.0f)", plain(Start.X), plain(Start.Y)),
          Format("(%.0f, %.0f)", plain(End.X - Start.X), plain(End.Y - Start.Y)),
          Format("%1.2f", MeasureLength(Start, End)), Format("%1.2f", MeasureAngle(Start, End))};
}

}  // namespace tsy

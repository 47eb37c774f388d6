#pragma once
// What the Measure tool window shows for a measuring line: its start, the
// difference end - start, the distance and the direction.
#include <string>

#include "common/numeric.h"

namespace tsy {

// Length of the line from Start to End.
double MeasureLength(TRealPoint Start, TRealPoint End);
// Direction from Start to End in degrees, counter-clockwise from the positive
// x axis (y up), in [0, 360); 0 for a line of length 0.
double MeasureAngle(TRealPoint Start, TRealPoint End);

struct TMeasureTexts {
  std::string Start;       // "(%.0f, %.0f)"
  std::string Difference;  // "(%.0f, %.0f)", end - start
  std::string Distance;    // "%1.2f"
  std::string Angle;       // "%1.2f"
};
TMeasureTexts MeasureTexts(TRealPoint Start, TRealPoint End);

}  // namespace tsy

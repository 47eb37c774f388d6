#pragma once
// Pieces shared by the files of the glyph editor's mouse machine.
#include <string>

#include "common/numeric.h"
#include "fontfile/fontexception.h"

namespace tsy::editinteraction {

// How near in pixels the mouse must come to a point, handle or line.
constexpr int kHitPixels = 3;

// The selection frame as its handles stand: on whole units.
inline TFloatRect RoundedFrame(const TFloatRect& F) {
  return {double(RoundHalfUp(F.XMin)), double(RoundHalfUp(F.YMin)), double(RoundHalfUp(F.XMax)),
          double(RoundHalfUp(F.YMax))};
}

inline std::string Fmt(const char* F, auto... Args) { return Format(F, Args...); }

}  // namespace tsy::editinteraction

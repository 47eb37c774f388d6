#pragma once
// Which buttons of the Validation toolbar are enabled for the glyph of the
// active edit window: each repair only when its problem is present, the
// crossing display only with real-time validation on.
#include "glyphview/layers.h"

namespace tsy {

class TOutlineBase;

struct TValidationButtons {
  bool ShowReport = false;
  bool ShowIntersections = false;
  bool ShowWarningPoints = false;
  bool CorrectDirections = false;
  bool RemoveDuplicates = false;       // duplicate components and contours
  bool RemoveEmptyAndSmall = false;    // empty components, contours of one or two points
  bool RemoveRedundantPoints = false;
  bool AddOnCurveExtremes = false;
  bool operator==(const TValidationButtons&) const = default;
};

// Whether the glyph is small enough for the tests to run as it is edited.
bool WithinValidationLimits(const TOutlineBase& Outline, const TGlyphViewOptions& Options);

// The buttons for Outline with the validation options of the settings.
TValidationButtons ValidationButtonStates(const TOutlineBase& Outline, const TGlyphViewOptions& Options);

}  // namespace tsy

/*
 * Decides which Validation toolbar buttons are enabled by running the problem finders on one
 * outline with the view options. A glyph over the point, contour or component limits keeps only
 * the report button. Otherwise the repair and warning tests run, and the crossing and direction
 * tests follow only when problem detection is enabled. The report button stays on unless every
 * test ran and none found anything.
 */
#include "glyphview/validationbuttons.h"

#include <algorithm>

#include "outline/outline.h"
#include "validation/problems.h"

namespace tsy {

bool WithinValidationLimits(const TOutlineBase& O, const TGlyphViewOptions& Opt) {
  // Each limit uses the larger of the outline's own and composite counts.
  return std::max(O.GetPointCount(), O.GetCompositePointCount()) <= Opt.ValidationMaxNumberOfPoints &&
         std::max<int64_t>(O.GetContourCount(), O.GetCompositeContourCount()) <= Opt.ValidationMaxNumberOfContours &&
         O.GetComponentCount() <= Opt.ValidationMaxNumberOfCompositeGlyphMembers;
}

TValidationButtons ValidationButtonStates(const TOutlineBase& O, const TGlyphViewOptions& Opt) {
  TValidationButtons b;
  // A glyph too big to test while it is edited can still be reported on.
  b.ShowReport = true;
  if (!WithinValidationLimits(O, Opt)) return b;

  TGlyphSelection members;
  TContourSelection contours, more;
  TPointSelection points;
  TCoordinateList coordinates;
  // The search runs for every kind of outline, but only a simple glyph gets the repair button; the
  // finding still counts toward the report.
  const bool extremes = FindOffCurveExtremes(O, members, coordinates, Opt.LocalExtremeCoordinatesDetection);
  b.AddOnCurveExtremes = O.GetKind() == okSimple && extremes;
  // Only the booleans are kept; the selections are scratch output shared by several finders.
  b.RemoveDuplicates = FindDuplicateContours(O, contours) || FindDuplicateComponents(O, members);
  b.RemoveEmptyAndSmall = FindSmallContours(O, contours) || FindEmptyComponents(O, members);
  b.RemoveRedundantPoints =
      FindRedundantPoints(O, points, Opt.DiagonalRedundantOnCurvePointsDetection,
                          Opt.MaximumRedundantOffCurvePointsDistance, Opt.MaximumRedundantOnCurvePointsDistance,
                          Opt.DiagonalRedundantOffCurvePointsDetection);
  TPointSelection knots;
  b.ShowWarningPoints = FindDuplicateKnots(O, knots, nullptr) || b.AddOnCurveExtremes || b.RemoveRedundantPoints ||
                        b.RemoveEmptyAndSmall;
  if (!Opt.EnableGlyphProblemDetection) return b;

  TGlyphSelection crossingMembers;
  b.ShowIntersections = FindIntersections(O, contours, more, nullptr, nullptr) ||
                        FindIntersectingComponents(O, crossingMembers, nullptr, nullptr);
  TContourSelection wrong, overlap;
  FindWrongDirections(O, wrong, overlap);
  // Direction correction is offered only when nothing crosses.
  b.CorrectDirections = wrong.Count() > 0 && !b.ShowIntersections;
  b.ShowReport = b.AddOnCurveExtremes || b.RemoveDuplicates || b.RemoveEmptyAndSmall || b.RemoveRedundantPoints ||
                 b.ShowWarningPoints || b.ShowIntersections || b.CorrectDirections || extremes;
  return b;
}

}  // namespace tsy

#pragma once
// Redundant points on a bare contour list: the geometry under the glyph test
// and its repair, and under every conversion that leaves points on straight
// runs (PostScript curves, traced bitmaps).
#include "outline/contour.h"
#include "outline/selections.h"

namespace tsy {

// Points that can go without changing the drawn outline: on straight runs,
// coinciding, or (with the diagonal switches) within the given distance of
// the line their neighbours span. The selection ends sorted.
bool FindRedundantPoints(const TOutlineContours& Contours, TPointSelection& Selection, bool DiagonalOnCurve,
                         double MaxOffCurveDistance, double MaxOnCurveDistance, bool DiagonalOffCurve);
// Deletes the selected points from the last to the first, keeping at least
// one point in every contour; returns whether any point went.
bool DeleteSelectedPoints(TOutlineContours& Contours, TPointSelection Selection);

}  // namespace tsy

#pragma once
// Where a dragged item lands when it comes near a guideline or a grid line.
// Pure geometry over the view and the guidelines, so the rules can be
// checked without a window.
#include <vector>

#include "common/numeric.h"
#include "glyphview/viewport.h"
#include "outline/guidelines.h"

namespace tsy {

struct TSnapOptions {
  bool Guidelines = false;  // SnapToUserDefinedGuidelines
  bool Grid = false;        // SnapToGrid
  int GridDistance = 100;
  int GridDistancePixels = 16;
};

// A candidate must come closer than this many pixels to win.
constexpr double kSnapPixels = 9.0;

// The edges of the dragged item that may snap, in font units at the press:
// for a point its own coordinates, for a frame its left and right (x) and
// its top and bottom (y), in the order they compete.
struct TSnapEdges {
  std::vector<double> Xs, Ys;
  bool Diagonals = false;  // points also snap to diagonal guidelines
};

// The position the dragged reference follows: Base (the reference position
// at the press) moved by Movement (font units), unless an edge comes within
// reach of a line; then Base moves so that edge lands exactly on it. Passes
// run horizontal guidelines, vertical guidelines, diagonals (points only),
// vertical grid lines, horizontal grid lines; only a strictly closer
// candidate replaces the best so far.
TRealPoint SnapDragPosition(const TGlyphViewport& View, const TGuideLineSettings* Guidelines,
                            const TSnapOptions& Options, TRealPoint Base, TRealPoint Movement,
                            const TSnapEdges& Edges);

// The grid lines the window draws, in font units: multiples of the spacing
// covering the paint box with one more beyond each edge.
std::vector<double> GridValuesX(const TGlyphViewport& View, int Spacing);
std::vector<double> GridValuesY(const TGlyphViewport& View, int Spacing);

}  // namespace tsy

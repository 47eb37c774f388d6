#pragma once
// The Preview window's line as applications set it: the text shaped by
// HarfBuzz (ligatures, marks, contextual forms, GPOS kerning), placed at a
// size in points on a 96 pixels-per-inch screen.
#include <cstdint>
#include <string>
#include <vector>

#include "shaping/shapingfont.h"

namespace tsy {

struct TShapedPreviewGlyph {
  int Glyph = 0;
  int64_t OriginX = 0;  // pixels from the window's left edge
  int64_t OffsetY = 0;  // pixels above the baseline
};

struct TShapedPreviewLine {
  std::vector<TShapedPreviewGlyph> Glyphs;
  int64_t PenEnd = 0;
  double Scale = 0;  // pixels per font unit
};

// Glyphs from the pen start x = 4, in visual order, while they begin left
// of RightEdge. Each origin is the exact position rounded once, so the
// rounding of one glyph never carries into the next. Characters come as
// DecodePreviewText gives them; a lone surrogate shapes as U+FFFD.
TShapedPreviewLine LayoutShapedPreview(TShapingFont& Shaper, const TTrueTypeFont& Font,
                                       const std::u32string& Characters, double SizeInPoints,
                                       const TShapeOptions& Options, int64_t RightEdge);

}  // namespace tsy

#pragma once
// The Metrics window's line, worked out without drawing: the text shaped as
// applications shape it, each glyph placed in font units with its advance
// box (the hmtx advance) and its ink box, and which glyph or which pair of
// neighbours a point on the line falls on. Also the spacing arithmetic of
// the window's three fields, so that a change of one keeps the others as a
// designer expects.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "outline/outline.h"
#include "shaping/shapingfont.h"

namespace tsy {

struct TMetricsGlyph {
  int Glyph = 0;
  int64_t Pen = 0;      // font units from the start of the line
  int64_t Origin = 0;   // Pen with the shaper's offset (a mark's place)
  int64_t OffsetY = 0;  // font units above the baseline
  int32_t Advance = 0;  // what the shaper moved the pen by (kerning included)
  int32_t HmtxAdvance = 0;
  bool HasInk = false;
  TFloatRect Ink;  // relative to the glyph's origin
};

struct TMetricsLine {
  std::vector<TMetricsGlyph> Glyphs;
  int64_t Width = 0;  // font units
};

// Shapes Characters (a lone surrogate shapes as U+FFFD) and places every
// glyph; glyphs the font does not have (a damaged layout table) are left
// out. An unknown feature, script or language raises FontException.
TMetricsLine LayoutMetricsLine(TShapingFont& Shaper, const TTrueTypeFont& Font, const std::u32string& Characters,
                               const TShapeOptions& Options);

// What a point X (font units along the line) falls on: the pair of glyph
// Index and Index + 1 when X lies within Tolerance of the place where the
// second begins, else glyph Index when X lies inside its advance.
struct TMetricsHit {
  enum TKind { None, Glyph, Pair } Kind = None;
  size_t Index = 0;
};
TMetricsHit HitTestMetricsLine(const TMetricsLine& Line, double X, double Tolerance);

// The spacing of one glyph as the window's fields show it. The right side
// bearing is what is left of the advance right of the ink.
struct TGlyphSpacing {
  int64_t LeftSideBearing = 0, AdvanceWidth = 0, RightSideBearing = 0;
  int64_t InkWidth = 0;
};
TGlyphSpacing GlyphSpacing(const TTrueTypeFont& Font, int Glyph);

enum class TSpacingField { LeftSideBearing, AdvanceWidth, RightSideBearing };
// The left side bearing and advance width after Field becomes Value. A new
// left side bearing keeps the right one (the advance grows with it); a new
// right side bearing changes the advance alone. Nothing is checked here:
// the font manager refuses what hmtx cannot hold.
TGlyphSpacing RespaceGlyph(const TGlyphSpacing& Now, TSpacingField Field, int64_t Value);

}  // namespace tsy

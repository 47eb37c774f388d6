#pragma once
// The Metrics window's line, worked out without drawing: the text shaped as
// applications shape it, each glyph placed in font units with its advance
// box (the hmtx advance) and its ink box, and which glyph or which pair of
// neighbours a point on the line falls on. Also the spacing arithmetic of
// the window's three fields, so that a change of one keeps the others as a
// designer expects.
#include <cstdint>
#include <functional>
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
  // Typed by name and placed as it is, not shaped: its advance is the hmtx
  // advance, plus the kerning of the pair it begins.
  bool Placed = false;
  bool HasInk = false;
  TFloatRect Ink;  // relative to the glyph's origin
};

// Glyphs in visual order, left to right, as the shaper returns them.
struct TMetricsLine {
  std::vector<TMetricsGlyph> Glyphs;
  int64_t Width = 0;  // font units
  bool RightToLeft = false;
};

// The pair of glyphs either side of the place where glyph Gap + 1 begins,
// in the order of the text (the order kerning tables store pairs in):
// right to left, the glyph on the right comes first.
struct TMetricsPair {
  size_t First = 0, Second = 0;  // indices into Line.Glyphs
};
TMetricsPair LogicalPair(const TMetricsLine& Line, size_t Gap);

// The window's text: runs of characters to shape, and glyphs typed by name
// ("/a.sc") to place as they are, in the order of the text.
struct TMetricsTextItem {
  std::u32string Characters;  // empty for a glyph
  int Glyph = -1;
};
struct TMetricsText {
  std::vector<TMetricsTextItem> Items;
  // Names that denote no glyph, in the order typed; they are left out.
  std::vector<std::string> UnknownNames;
};

// "\XXXX" and "\\" as in the Preview (DecodePreviewText); "/" followed by a
// name is the glyph of that name, where a name runs over printable ASCII
// up to a space (which belongs to the name and is dropped), "/", "\" or
// the end; "//" is a slash, and so is a "/" that no name follows.
// GlyphOfName gives the glyph of a name or -1.
TMetricsText ParseMetricsText(const std::u16string& Text, const std::function<int(const std::string&)>& GlyphOfName);

// The window's text for Glyphs: a glyph with a character as that character
// (escaped as the Preview escapes it, a slash doubled), one without as
// "/name " with NameOf's name, or "/gidN " when that name would not lead
// back to it (GlyphOfName says where a name leads).
std::u16string MetricsTextOfGlyphs(const TTrueTypeFont& Font, const std::vector<int32_t>& Glyphs,
                                   const std::function<std::string(int)>& NameOf,
                                   const std::function<int(const std::string&)>& GlyphOfName);

// The kerning of Left followed by Right as the font keeps it.
using TPairValue = std::function<int(int Left, int Right)>;

// Shapes each run of characters (a lone surrogate shapes as U+FFFD) and
// places every glyph. All runs are shaped in the script and direction of
// the whole text, so the line reads as the text shaped at once would; a
// line of names alone runs left to right. Where a typed glyph meets a
// neighbour, PairValue's kerning is added to the advance of the first of
// the pair in the text, as the shaper applies a pair. Glyphs the font does
// not have (a damaged layout table) are left out. An unknown feature,
// script or language raises FontException.
TMetricsLine LayoutMetricsLine(TShapingFont& Shaper, const TTrueTypeFont& Font,
                               const std::vector<TMetricsTextItem>& Items, const TShapeOptions& Options,
                               const TPairValue& PairValue);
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

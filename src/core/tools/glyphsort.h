#pragma once
// The conventional glyph order: the Macintosh control glyphs, then the
// standard Macintosh glyphs, then every other glyph by character code, the
// glyphs without a code last by name. Glyph 0 (.notdef) never moves.
//
// The order is computed on an index array from keys read once from the
// font: codes and names travel with their glyphs when two glyphs exchange,
// so simulating the exchanges gives the same order as performing them, and
// the font is then reordered in one pass. The computation reads only the
// keys, so it can run on a worker thread while the font stays untouched.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tsy {

class TTrueTypeFont;

struct TGlyphSortKeys {
  size_t GlyphCount = 0;
  // The glyphs the fixed part places, group by group, in lookup order
  // (-1 where a lookup finds no glyph of the font): the control codes,
  // the codes 0, 8 and 29, code 13, then the 258 standard glyphs.
  std::vector<std::vector<int32_t>> FixedGroups;
  // Per glyph: its character code (-1: none) and its glyph name.
  std::vector<int64_t> Code;
  std::vector<std::string> Name;
};

// Reads the keys from the font's cmap and post tables.
TGlyphSortKeys GlyphSortKeysOf(const TTrueTypeFont& Font);

// Called with the percentage placed so far, only when it changed.
using TSortProgress = std::function<void(int Percent)>;

// The new order (NewOrder[new] = old glyph), or nothing when Stop was set
// before the computation ended. An empty font gives an empty order.
std::optional<std::vector<int32_t>> ComputeGlyphSortOrder(const TGlyphSortKeys& Keys,
                                                          const TSortProgress& Progress = {},
                                                          const std::atomic<bool>* Stop = nullptr);

// Percent of Done out of Total, rounded to the nearest integer with halves to
// even (a total of 0 gives 0).
int SortPercent(uint64_t Done, uint64_t Total);

}  // namespace tsy

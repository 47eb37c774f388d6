#pragma once
// The searches of the Find window, without the window: by part of a glyph's
// PostScript name, by a character code of one platform/encoding pair, and
// by index. Name and code searches continue after their last hit; reaching
// the end reports "not found" once and starts again at glyph 0. The search
// start is a plain int, so a hit on the last possible glyph (65535) moves
// it past every glyph instead of wrapping it back to 0.
#include <cstdint>
#include <string>

#include "settings/platforminformation.h"

namespace tsy {

class TTrueTypeFont;

extern const char* const kFinishedSearchingText;

class TGlyphFinder {
 public:
  int SearchStart() const { return FStart; }
  void Reset() { FStart = 0; }

  // The glyph found (the start moves past it), or -1 (the start goes back
  // to 0). A font without a post table has no names to find.
  int FindByName(const TTrueTypeFont& Font, const std::string& Part, bool WholeName, bool CaseSensitive);
  int FindByCode(const TTrueTypeFont& Font, TEncodingEntry Pair, uint32_t Code);
  // The glyph Go To focuses: Index, or the last glyph beyond it; -1 for a
  // font without glyphs. An index above 65535 is a range error. The search
  // start becomes Index.
  int GoTo(const TTrueTypeFont& Font, uint32_t Index);

 private:
  int Hit(int Glyph);
  int FStart = 0;
};

}  // namespace tsy

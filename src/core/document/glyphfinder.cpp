#include "document/glyphfinder.h"

#include "fontfile/fontexception.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/truetypefont.h"

namespace tsy {

const char* const kFinishedSearchingText = "The Tessary has finished searching the font.";

int TGlyphFinder::Hit(int Glyph) {
  if (Glyph < 0) {
    FStart = 0;
    return -1;
  }
  FStart = Glyph + 1;
  return Glyph;
}

int TGlyphFinder::FindByName(const TTrueTypeFont& Font, const std::string& Part, bool WholeName, bool CaseSensitive) {
  // The name search itself starts over at 0 for a start past the end; here
  // that is the end of the search.
  if (FStart < 0 || size_t(FStart) >= Font.GlyphCount()) return Hit(-1);
  size_t found = 0;
  if (!Font.FindGlyphByName(Part, size_t(FStart), WholeName, CaseSensitive, found)) return Hit(-1);
  return Hit(int(found));
}

int TGlyphFinder::FindByCode(const TTrueTypeFont& Font, TEncodingEntry Pair, uint32_t Code) {
  const TTableCmap* cmap = Font.Cmap();
  if (!cmap || FStart < 0 || FStart > 0xFFFF) return Hit(-1);
  uint16_t glyph = uint16_t(FStart);
  if (!cmap->SubTables.NextGlyphOfChar(Pair.PlatformID, Pair.EncodingID, glyph, Code)) return Hit(-1);
  return Hit(glyph);
}

int TGlyphFinder::GoTo(const TTrueTypeFont& Font, uint32_t Index) {
  if (Index > 0xFFFF) throw ERangeError(Format("Glyph index %u is not from 0 to 65535", Index));
  FStart = int(Index);
  if (Font.GlyphCount() == 0) return -1;
  return int(std::min<size_t>(Index, Font.GlyphCount() - 1));
}

}  // namespace tsy

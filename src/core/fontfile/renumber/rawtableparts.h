#pragma once
// The renumberer of each table kept as bytes; RenumberRawTables chooses among
// them. Each takes a table body and returns the new one, or throws
// ERenumberError when the bytes cannot be read or the result not written.
#include <cstdint>
#include <vector>

#include "fontfile/renumber/glyphmap.h"

namespace tsy {

using TBytes = std::vector<uint8_t>;

// vhea and vmtx together: vhea's numOfLongVerMetrics follows the new vmtx.
void RenumberVerticalMetrics(TBytes& Vhea, TBytes& Vmtx, const TGlyphMap& Map);
TBytes RenumberHdmx(const TBytes& Bytes, const TGlyphMap& Map);
TBytes RenumberLTSH(const TBytes& Bytes, const TGlyphMap& Map);
TBytes RenumberVORG(const TBytes& Bytes, const TGlyphMap& Map);
TBytes RenumberCOLR(const TBytes& Bytes, const TGlyphMap& Map);
TBytes RenumberSVG(const TBytes& Bytes, const TGlyphMap& Map);
TBytes RenumberSbix(const TBytes& Bytes, const TGlyphMap& Map);
// Old numbers of the glyphs that Map keeps but whose colour it takes away:
// a COLR colour glyph with a deleted layer or painted glyph, an sbix image
// that is a 'dupe' of a deleted glyph. Throw ERenumberError when unreadable.
std::vector<uint32_t> COLRGlyphsLosingColour(const TBytes& Bytes, const TGlyphMap& Map);
std::vector<uint32_t> SbixGlyphsLosingColour(const TBytes& Bytes, const TGlyphMap& Map);
// Old numbers of the glyphs that Map keeps but whose embedded bitmap in some
// strike is a composite (image format 8 or 9) of a deleted glyph, directly or
// through another such composite. Throws ERenumberError when unreadable.
std::vector<uint32_t> BitmapGlyphsLosingImage(const TBytes& Location, const TBytes& Data, const TGlyphMap& Map,
                                              const char* LocationTag, const char* DataTag);
// EBLC+EBDT or CBLC+CBDT: the location table and its data are rebuilt
// together, since every glyph's image moves.
void RenumberBitmaps(TBytes& Location, TBytes& Data, const TGlyphMap& Map, const char* LocationTag,
                     const char* DataTag);

}  // namespace tsy

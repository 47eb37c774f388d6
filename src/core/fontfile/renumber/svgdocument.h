#pragma once
// One SVG glyph document (plain or gzip-compressed) with the glyph ids it
// defines and references renumbered.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fontfile/renumber/glyphmap.h"

namespace tsy {

// The document with every "glyphN" id or reference made "glyph<Map.New(N)>"
// ("deleted-glyphN" for a deleted glyph), compressed again if it was. An
// unchanged document keeps its bytes. Throws ERenumberError for a
// compressed document that does not decompress.
std::vector<uint8_t> RenumberSvgDocument(const uint8_t* Data, size_t Size, const TGlyphMap& Map);

}  // namespace tsy

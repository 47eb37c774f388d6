#pragma once
// The glyph a glyph list jumps to when the user types into it, so a glyph is
// found in a CJK font without scrolling through pictures:
//  - "U+4E2D" (either case, 1 to 6 hex digits): the glyph of that character;
//  - a glyph's PostScript name, whole ("Hbar"), case-sensitive first;
//  - one character ("H", "中"): the glyph it is mapped to;
//  - otherwise the first glyph whose name contains the text, in any case.
// -1 when nothing matches.
#include <string>

namespace tsy {

class TTrueTypeFont;

int GlyphOfTypedText(const TTrueTypeFont& Font, const std::string& Utf8Text);

}  // namespace tsy

#pragma once
// The Preview window's line of text, worked out without drawing: the
// preview text decoded into characters, and where each glyph's origin falls
// at a size in points on a 96 pixels-per-inch screen, with kerning.
#include <cstdint>
#include <string>
#include <vector>

namespace tsy {

class TTrueTypeFont;

// "\" followed by four hexadecimal digits is that character, "\\" is a
// backslash; surrogate pairs, typed or escaped, become one character above
// U+FFFF. A lone surrogate stays as it is.
std::u32string DecodePreviewText(const std::u16string& Text);

struct TPreviewGlyph {
  int Glyph = 0;
  int64_t OriginX = 0;  // pixels
};

struct TPreviewLine {
  std::vector<TPreviewGlyph> Glyphs;
  int64_t PenEnd = 0;  // where the pen stopped
  double Scale = 0;    // pixels per font unit
};

// Glyphs from the pen start x = 4 while they begin left of RightEdge:
// characters past the window's edge are not walked. Unmapped characters
// give glyph 0; a font without unitsPerEm gives an empty line.
TPreviewLine LayoutPreview(const TTrueTypeFont& Font, const std::u32string& Characters, double SizeInPoints,
                           bool Kerning, int64_t RightEdge);

// The characters of Glyphs in their order, for the preview text: printable
// ASCII as itself (the backslash doubled), others as \XXXX (two escapes
// for a character above U+FFFF); glyphs without a character are skipped.
std::u16string PreviewTextOfGlyphs(const TTrueTypeFont& Font, const std::vector<int32_t>& Glyphs);

// Kerning of the preview comes from the kern table only: whether the font
// keeps its kerning in a GPOS table the preview cannot show.
bool PreviewMissesGposKerning(const TTrueTypeFont& Font);

}  // namespace tsy

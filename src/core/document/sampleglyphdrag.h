#pragma once
// A glyph dragged from a samples grid onto a glyph edit window. The drag
// carries the identity of the font it came from, the glyph's index and kind,
// and its contours in the clipboard's contour layout; a drop may come from
// another program, so decoding checks everything against the data's size.
//
// Layout (integers big-endian): UInt16 n1, n1 bytes of "Font Identification";
// UInt16 glyph index; UInt16 outline kind (0 empty, 1 simple, 2 composite);
// UInt32 n2, n2 bytes of "Glyph Contour Data" (no contours for a composite:
// its members name glyphs of the sample font); UInt16 the sample font's units
// per em, so a drop onto a font of another em size keeps the proportions.
#include <cstdint>
#include <vector>

#include "document/clipboardformats.h"

namespace tsy {

namespace clipfmt {
inline constexpr const char* SampleGlyph = "Sample Glyph";  // application/x-tessary-sample-glyph
}  // namespace clipfmt

struct TSampleGlyphDrag {
  TClipboardFontIdentity Font;
  uint16_t Glyph = 0;
  int Kind = 0;
  std::vector<TContour> Contours;
  uint16_t UnitsPerEm = 0;
};

// Glyph must lie inside Font.
std::vector<uint8_t> EncodeSampleGlyph(const TTrueTypeFont& Font, int32_t Glyph);
// Raises EClipboardData for data it cannot use.
TSampleGlyphDrag DecodeSampleGlyph(const std::vector<uint8_t>& Bytes);

// The dragged contours in the units of a font of TargetUnitsPerEm, rounded
// to whole units; unchanged when either em size is 0 (nothing to scale by).
std::vector<TContour> ScaledSampleContours(const TSampleGlyphDrag& Sample, uint16_t TargetUnitsPerEm);

}  // namespace tsy

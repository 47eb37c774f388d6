#pragma once
// The rows of the Font Tables dialog: every table of the font in table
// order, the ones kept as raw bytes apart (only those can be deleted there),
// with a mark on the tables that carry hinting.
#include <string>
#include <vector>

namespace tsy {

class TTrueTypeFont;

struct TFontTableRow {
  std::string Tag;
  std::string Description;
  bool operator==(const TFontTableRow&) const = default;
};

struct TFontTableRows {
  std::vector<TFontTableRow> Supported, Unsupported;
  // Hinting tables or instructed glyphs: either is something to remove.
  bool HasHinting = false;
};

extern const char* const kHintingMark;  // " *"

bool IsHintingTableTag(const std::string& Tag);
// GlyphInstructions: whether any glyph has instructions (the glyf row is
// marked then).
TFontTableRows FontTableRows(const TTrueTypeFont& Font, bool GlyphInstructions);
// What "&Remove Hinting" does to the shown rows: from the last to the first,
// glyf loses its mark and the hinting tables go.
void RemoveHintingRows(std::vector<TFontTableRow>& Supported);

}  // namespace tsy

/*
 * Builds the Font Tables dialog rows in table order, putting raw-byte tables apart from parsed
 * ones and marking hinting tables, and glyf when glyphs have instructions. RemoveHintingRows then
 * mirrors Remove Hinting on the parsed rows.
 */
#include "document/fonttablelist.h"

#include "fontfile/fonttable.h"
#include "fontfile/truetypefont.h"

namespace tsy {

const char* const kHintingMark = " *";

bool IsHintingTableTag(const std::string& Tag) { return Tag == "cvt " || Tag == "fpgm" || Tag == "prep"; }

TFontTableRows FontTableRows(const TTrueTypeFont& Font, bool GlyphInstructions) {
  TFontTableRows rows;
  // HasHinting starts from the glyph-instruction flag and also turns true when any cvt, fpgm or
  // prep table exists.
  rows.HasHinting = GlyphInstructions;
  for (size_t i = 0; i < Font.TableCount(); ++i) {
    const TFontTable* table = Font.Table(i);
    const std::string tag = table->Tag();
    TFontTableRow row{tag, TableDescription(tag)};
    if (IsHintingTableTag(tag)) rows.HasHinting = true;
    if (IsHintingTableTag(tag) || (tag == "glyf" && GlyphInstructions)) row.Description += kHintingMark;
    // Hinting tables have a class of their own but are bytes all the same;
    // they go with Remove Hinting, never one by one.
    if (dynamic_cast<const TTableUnknown*>(table))
      rows.Unsupported.push_back(row);
    else
      rows.Supported.push_back(row);
  }
  return rows;
}

void RemoveHintingRows(std::vector<TFontTableRow>& Supported) {
  // Walks backwards so that erasing row i leaves the indices still to visit unchanged.
  for (size_t i = Supported.size(); i-- > 0;) {
    TFontTableRow& row = Supported[i];
    if (IsHintingTableTag(row.Tag)) {
      Supported.erase(Supported.begin() + long(i));
    } else if (row.Tag == "glyf") {
      const std::string mark = kHintingMark;
      // Strips the mark only when the description ends with it, so a second call leaves glyf's
      // description as it is.
      if (row.Description.size() >= mark.size() &&
          row.Description.compare(row.Description.size() - mark.size(), mark.size(), mark) == 0)
        row.Description.resize(row.Description.size() - mark.size());
    }
  }
}

}  // namespace tsy

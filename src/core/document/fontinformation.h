#pragma once
// The Font Information rows: the summary values of maxp, head, hhea and
// OS/2 as the next save would write them. The dialog and `tsytool
// properties` both show these rows.
#include <string>
#include <vector>

namespace tsy {

class TTrueTypeFont;

struct TFontInformationRow {
  std::string Name;
  std::string Value;  // decimal; empty when the font lacks the table
};

// Brings the values that follow from the glyphs up to date, as a save does.
// A value that does not fit its field stops the update; the message is
// returned (empty on success) and the values reached so far stay.
std::string UpdateSummaryValues(TTrueTypeFont& Font);

// One row per value in the dialog's order. A non-empty UpdateError comes
// first as an "Error" row, so the user sees why some values may be stale.
// A font opened from WOFF or WOFF2 ends with its format and the sizes of
// its extended metadata and private data.
std::vector<TFontInformationRow> FontInformationRows(const TTrueTypeFont& Font, const std::string& UpdateError = {});

}  // namespace tsy

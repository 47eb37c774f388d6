#pragma once
// The Sort Glyphs command on a document: the order comes from the sort
// engine (on any thread, from a snapshot of keys), and is applied here, on
// the document's thread, in one renumbering of every table. Sorting is not
// undoable: the history is cleared once the glyphs were reordered.
#include <cstdint>
#include <vector>

namespace tsy {

class TTrueTypeFontManager;

// Reorders the font (NewOrder[new] = old glyph), clears the history, clears
// the glyph selection and tells every edit window. Returns false, with
// nothing changed, when the user declined the loss of tables that cannot
// follow a new glyph order.
bool ApplyGlyphSortOrder(TTrueTypeFontManager& Manager, const std::vector<int32_t>& NewOrder);

// Keys, order and reordering in one call, for the command line and tests.
bool SortGlyphs(TTrueTypeFontManager& Manager);

}  // namespace tsy

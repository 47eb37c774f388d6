#pragma once
// The glyph lists from which a dialog takes one glyph at a time (Used By,
// the character mapping dialog's glyphs; the kerning dialogs' lists can
// take it too): the glyphs' model, the view with the glyph rows, single
// selection.
#include <vector>

class QWidget;

namespace tsy {

class TGlyphListView;
class TTrueTypeFont;

// A list of Glyphs of Font in which one line is selected at a time; the
// model belongs to the view.
TGlyphListView* NewSingleGlyphList(const TTrueTypeFont& Font, std::vector<int> Glyphs, QWidget* Parent);
// Every glyph of Font in index order.
std::vector<int> AllGlyphs(const TTrueTypeFont& Font);

}  // namespace tsy

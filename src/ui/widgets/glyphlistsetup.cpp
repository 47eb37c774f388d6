/*
 * Builds a single-selection glyph list view over a model of the given glyphs, and the ascending
 * list of every glyph index, 0 .. GlyphCount() - 1.
 */
#include "widgets/glyphlistsetup.h"

#include <numeric>

#include "controls/glyphlist.h"
#include "fontfile/truetypefont.h"

namespace tsy {

TGlyphListView* NewSingleGlyphList(const TTrueTypeFont& Font, std::vector<int> Glyphs, QWidget* Parent) {
  auto* model = new TGlyphListModel(&Font);
  model->SetGlyphs(std::move(Glyphs));
  auto* view = new TGlyphListView(model, Parent);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  return view;
}

std::vector<int> AllGlyphs(const TTrueTypeFont& Font) {
  std::vector<int> all(Font.GlyphCount());
  std::iota(all.begin(), all.end(), 0);
  return all;
}

}  // namespace tsy

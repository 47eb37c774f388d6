#include "document/sortglyphs.h"

#include <optional>
#include <stdexcept>

#include "document/fontmanager.h"
#include "fontfile/renumber/glyphmap.h"
#include "tools/glyphsort.h"

namespace tsy {

bool ApplyGlyphSortOrder(TTrueTypeFontManager& Manager, const std::vector<int32_t>& NewOrder) {
  // Checked first: a wrong order must not cost the user the history.
  const TGlyphMap map = TGlyphMap::Permutation(NewOrder);
  if (map.OldCount() != Manager.Font().GlyphCount())
    throw std::invalid_argument("The sort order does not fit the font");
  if (!map.KeepsNumbers() && !Manager.PermuteGlyphs(NewOrder, "Sort Glyphs")) return false;
  Manager.History().Clear();
  Manager.SelectAllGlyphs(false);
  Manager.EditWindows().AllGlyphsChanged();
  Manager.Changed();
  return true;
}

bool SortGlyphs(TTrueTypeFontManager& Manager) {
  const std::optional<std::vector<int32_t>> order = ComputeGlyphSortOrder(GlyphSortKeysOf(Manager.Font()));
  return order && ApplyGlyphSortOrder(Manager, *order);
}

}  // namespace tsy

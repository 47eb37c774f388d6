#include "document/transformglyphs.h"

#include "document/fontmanager.h"

namespace tsy {

std::vector<int32_t> TransformRange(const TTrueTypeFontManager& Manager, bool SelectedOnly) {
  if (SelectedOnly) return Manager.SelectedGlyphs().Glyphs();
  std::vector<int32_t> all(Manager.Font().GlyphCount());
  for (size_t g = 0; g < all.size(); ++g) all[g] = int32_t(g);
  return all;
}

bool RunTransformation(TTrueTypeFontManager& Manager, const TTransformProgram& Program,
                       const std::vector<int32_t>& Range, const TTransformRunEvents& Events) {
  return RunTransformProgram(Manager.Font(), Program, Range, Events);
}

void FinishTransformation(TTrueTypeFontManager& Manager) {
  Manager.History().Clear();
  Manager.EditWindows().AllGlyphsChanged();
  Manager.Changed();
}

}  // namespace tsy

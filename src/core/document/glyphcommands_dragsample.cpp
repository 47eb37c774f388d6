// A sample glyph's contours dropped onto a glyph edit window.
#include "document/glyphcommands_internal.h"

namespace tsy {

void TTrueTypeFontManager::AddSampleContours(int G, const std::vector<TContour>& Contours) {
  CheckGlyph(G);
  const int kind = FFont.Outlines.Items(size_t(G))->GetKind();
  if (kind == okComposite || Contours.empty()) return;
  if (const std::string refusal = ContoursRefusal(G, Contours); !refusal.empty()) throw ERangeError(refusal);
  GlyphLevel(G, "Drag Sample", true, [&] { AppendContoursSelected(G, Contours); });
}

}  // namespace tsy

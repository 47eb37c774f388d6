// A contour drawn point by point in the glyph edit window joins its glyph.
#include "document/glyphcommands_internal.h"
#include "outline/outline.h"

namespace tsy {

void TTrueTypeFontManager::AddNewContour(int G, const TContour& Contour) {
  CheckGlyph(G);
  const int kind = FFont.Outlines.Items(size_t(G))->GetKind();
  if (kind == okComposite || Contour.Count() < 3) return;
  for (const TTrueTypePoint& p : Contour.Points)
    if (!AllFinite({p.X, p.Y})) return;
  // Appended points leave the numbers of the existing ones alone, so the
  // glyph's instructions stay (as with pasted contours).
  GlyphLevel(G, "New Contour", false, [&] {
    const size_t added = AppendContoursKeepingOrigin(G, {Contour});
    FEditWindows.ClearPoints(nullptr, G);
    FEditWindows.ClearContours(nullptr, G);
    TContourSelection selection;
    selection.Add(int32_t(added));
    FEditWindows.SetContours(nullptr, G, selection);
    if (FEditWindows.GetHandleKind(nullptr, G) == 0) FEditWindows.SetHandleKind(nullptr, G, 1);
    UpdateSelectionFrame(G);
  });
}

}  // namespace tsy

// A contour drawn point by point in the glyph edit window joins its glyph.
#include "document/glyphcommands_internal.h"
#include "fontfile/tables/hmtx.h"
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
    if (FFont.Outlines.Items(size_t(G))->GetKind() == okEmpty) FFont.Outlines.MakeSimple(G);
    auto* simple = static_cast<TOutlineSimple*>(FFont.Outlines.Items(size_t(G)));
    const double oldXMin = simple->Bounds.XMin;
    const bool wasEmpty = simple->Contours.empty();
    simple->Contours.push_back(Contour);
    if (wasEmpty) {
      // A glyph that had no points gets its bearing from the new outline.
      simple->UpdateBounds();
      if (TTableHmtx* hmtx = FFont.Hmtx(); hmtx && size_t(G) < hmtx->Metrics.size())
        hmtx->SetLeftSideBearing(G, RoundHalfUp(simple->Bounds.XMin));
    } else {
      FollowXMin(G, oldXMin);
    }
    FEditWindows.ClearPoints(nullptr, G);
    FEditWindows.ClearContours(nullptr, G);
    TContourSelection selection;
    selection.Add(int32_t(simple->Contours.size() - 1));
    FEditWindows.SetContours(nullptr, G, selection);
    if (FEditWindows.GetHandleKind(nullptr, G) == 0) FEditWindows.SetHandleKind(nullptr, G, 1);
    UpdateSelectionFrame(G);
  });
}

}  // namespace tsy

// A sample glyph's contours dropped onto a glyph edit window.
#include "common/numeric.h"
#include "document/glyphcommands_internal.h"
#include "fontfile/tables/hmtx.h"

namespace tsy {

void TTrueTypeFontManager::AddSampleContours(int G, const std::vector<TContour>& Contours) {
  CheckGlyph(G);
  const int kind = FFont.Outlines.Items(size_t(G))->GetKind();
  if (kind == okComposite || Contours.empty()) return;
  GlyphLevel(G, "Drag Sample", true, [&] {
    if (kind == okEmpty) FFont.Outlines.MakeSimple(G);
    auto* simple = static_cast<TOutlineSimple*>(FFont.Outlines.Items(size_t(G)));
    const double oldXMin = simple->Bounds.XMin;
    const bool wasEmpty = simple->Contours.empty();
    const size_t first = simple->Contours.size();
    simple->Contours.insert(simple->Contours.end(), Contours.begin(), Contours.end());
    if (wasEmpty) {
      // A glyph that had no points takes its bearing from the new outline.
      simple->UpdateBounds();
      if (TTableHmtx* hmtx = FFont.Hmtx(); hmtx && size_t(G) < hmtx->Metrics.size())
        hmtx->SetLeftSideBearing(G, RoundHalfUp(simple->Bounds.XMin));
    } else {
      FollowXMin(G, oldXMin);
    }
    // The added contours become the selection, so the windows show contours.
    FEditWindows.SetEditMode(nullptr, G, emContour);
    FEditWindows.ClearPoints(nullptr, G);
    TContourSelection selection;
    FEditWindows.GetContours(nullptr, G, selection);
    selection.Clear();
    for (size_t c = first; c < simple->Contours.size(); ++c) selection.Add(int32_t(c));
    FEditWindows.SetContours(nullptr, G, selection);
    FEditWindows.SetHandleKind(nullptr, G, 1);
    UpdateSelectionFrame(G);
  });
}

}  // namespace tsy

// The lines the mouse drags that are not the glyph's outline: the bearing
// lines (the origin and the advance width) and the guidelines, whose drags
// TGuidelineDrag runs.
#include "glyphview/editinteraction.h"

#include <cmath>

#include "document/fontmanager.h"
#include "fontfile/tables/hmtx.h"
#include "glyphview/editinteraction_internal.h"

namespace tsy {

using namespace editinteraction;

bool TGlyphEditInteraction::Bearings(double& X0, double& X1) const {
  const TOutlineBase* o = Outline();
  const TTableHmtx* hmtx = FManager.Font().Hmtx();
  if (!o || !hmtx || size_t(FGlyph) >= hmtx->Metrics.size()) return false;
  X0 = 0;  // the origin is x = 0 of the points
  X1 = X0 + hmtx->AdvanceWidth(FGlyph);
  return true;
}

int TGlyphEditInteraction::HitBearing(int X) const {
  double x0 = 0, x1 = 0;
  if (!Bearings(x0, x1)) return 0;
  if (std::abs(FView.FontToScreenX(x0) - X) <= kHitPixels) return EditState::LeftBearingPressed;
  if (std::abs(FView.FontToScreenX(x1) - X) <= kHitPixels) return EditState::AdvancePressed;
  return 0;
}

void TGlyphEditInteraction::RulerPress(bool HorizontalRuler) {
  if (FLeftDown || FState != EditState::Normal || !Options.ShowGuidelines) return;
  FLeftDown = true;
  FGuidelineDrag.PressRuler(HorizontalRuler);
  EnterState(FGuidelineDrag.State());
  FHost.SetCursor(HorizontalRuler ? TEditCursor::SplitV : TEditCursor::SplitH);
}

}  // namespace tsy

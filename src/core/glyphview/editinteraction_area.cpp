// Selecting with the mouse swept over the glyph: a band (a rectangle from
// the press to the release) or a lasso (the freehand outline of the drag)
// turns each point, contour or member it takes in from selected to not
// selected and back.
#include "glyphview/editinteraction.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "document/editwindowlist.h"
#include "document/fontmanager.h"
#include "outline/hittest.h"
#include "outline/outline.h"

namespace tsy {

namespace {

// Each item of Hits turns from selected to not selected and back.
template <class TSel>
void Toggle(const TSel& Hits, auto&& IsSelected, auto&& Select) {
  for (int i = 0; i < Hits.Count(); ++i) {
    const auto& v = Hits.Items(i);
    Select(v, !IsSelected(v));
  }
}

// A band is a rectangle; a lasso is a closed outline.
template <class TArea>
constexpr bool kBand = std::is_same_v<TArea, TFloatRect>;

}  // namespace

template <class TArea>
void TGlyphEditInteraction::ToggleInArea(const TArea& Area) {
  TSelectedGlyphEditWindowList& list = List();
  const int g = FGlyph;
  const void* w = FWindow;
  const TOutlineBase* o = Outline();
  if (const auto* simple = dynamic_cast<const TOutlineSimple*>(o)) {
    if (EditMode() == emContour) {
      TContourSelection hits;
      if constexpr (kBand<TArea>)
        SelectContoursInRect(*simple, Area, hits);
      else
        SelectContoursInside(*simple, Area, hits);
      Toggle(hits, [&](int32_t c) { return list.IsContourSelected(g, c); },
             [&](int32_t c, bool On) { On ? list.SelectContour(w, g, c) : list.DeselectContour(w, g, c); });
      list.SetHandleKind(w, g, 1);
      FManager.UpdateSelectionFrame(g);
    } else {
      TPointSelection hits;
      if constexpr (kBand<TArea>)
        SelectPointsInRect(*simple, Area, hits);
      else
        SelectPointsInContourArea(*simple, Area, hits);
      Toggle(hits, [&](const TPointSelectionItem& p) { return list.IsPointSelected(g, p.Contour, p.Point); },
             [&](const TPointSelectionItem& p, bool On) {
               On ? list.SelectPoint(w, g, p.Contour, p.Point) : list.DeselectPoint(w, g, p.Contour, p.Point);
             });
    }
  } else if (const auto* composite = dynamic_cast<const TOutlineComposite*>(o)) {
    TGlyphSelection hits;
    if constexpr (kBand<TArea>)
      SelectMembersInRect(*composite, Area, hits);
    else
      SelectMembersInside(*composite, Area, hits);
    Toggle(hits, [&](int32_t m) { return list.IsMemberSelected(g, m); },
           [&](int32_t m, bool On) { On ? list.SelectMember(w, g, m) : list.DeselectMember(w, g, m); });
    FManager.UpdateSelectionFrame(g);
  }
}

void TGlyphEditInteraction::SelectInBand(int X, int Y) {
  const TRealPoint a = FontAt(FPressPoint.X, FPressPoint.Y), b = FontAt(X, Y);
  const TFloatRect rect{std::nearbyint(std::min(a.X, b.X)), std::nearbyint(std::min(a.Y, b.Y)),
                        std::nearbyint(std::max(a.X, b.X)), std::nearbyint(std::max(a.Y, b.Y))};
  if (!Outline()) return;
  ToggleInArea(rect);
  FHost.Repaint();
  FHost.StateChanged();
}

void TGlyphEditInteraction::SelectInLasso() {
  if (Outline()) ToggleInArea(FLasso);
  FLasso.Clear();
  FHost.Repaint();
  FHost.StateChanged();
}

}  // namespace tsy

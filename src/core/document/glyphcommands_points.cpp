// Per-glyph commands on selected points: set coordinates, on/off-curve,
// delete, add and set the first point.
#include <algorithm>

#include "document/glyphcommands_internal.h"

namespace tsy {

void TTrueTypeFontManager::SetPointCoordinates(int G, double X, double Y, bool OnCurve, bool SetX, bool SetY,
                                               bool SetOnCurve) {
  // The validity flag is false when a coordinate that is to be set is not finite. Only the chosen
  // fields change, so SetX alone moves every selected point to the same X.
  SelectionLevel<TOutlineSimple, TPointSelection>(
      G, "Move Points", (!SetX || AllFinite({X})) && (!SetY || AllFinite({Y})),
      [&](TOutlineSimple& Simple, const std::vector<TPointSelectionItem>& Points) {
        for (const TPointSelectionItem& it : Points) {
          TTrueTypePoint& p = Simple.Contours[size_t(it.Contour)].Points[size_t(it.Point)];
          if (SetX) p.X = X;
          if (SetY) p.Y = Y;
          if (SetOnCurve) p.OnCurve = OnCurve;
        }
        Simple.UpdateBounds();
      });
}

void TTrueTypeFontManager::SetPointsOnCurve(int G, bool OnCurve) {
  SelectionLevel<TOutlineSimple, TPointSelection>(
      G, OnCurve ? "On-Curve Points" : "Off-Curve Points", true,
      [&](TOutlineSimple& Simple, const std::vector<TPointSelectionItem>& Points) {
        for (const TPointSelectionItem& it : Points)
          Simple.Contours[size_t(it.Contour)].Points[size_t(it.Point)].OnCurve = OnCurve;
      });
}

void TTrueTypeFontManager::DeletePoints(int G) {
  SelectionLevel<TOutlineSimple, TPointSelection>(
      G, "Delete Points", true, [&](TOutlineSimple& Simple, const std::vector<TPointSelectionItem>& Points) {
        // Points are deleted from last to first, so the indices not yet used still name their
        // points.
        for (auto it = Points.rbegin(); it != Points.rend(); ++it)
          Simple.Contours[size_t(it->Contour)].DeletePoint(size_t(it->Point));
        FEditWindows.ClearPoints(nullptr, G);
        std::vector<int32_t> emptied;
        for (size_t c = 0; c < Simple.Contours.size(); ++c)
          if (Simple.Contours[c].Points.empty()) emptied.push_back(int32_t(c));
        // Contours left with no points are removed through DeleteContourIndices. That may replace
        // the outline, so Simple's bounds are updated only on the other branch.
        if (!emptied.empty())
          DeleteContourIndices(G, emptied);  // may replace the outline
        else
          Simple.UpdateBounds();
      });
}

void TTrueTypeFontManager::AddPoints(int G) {
  SelectionLevel<TOutlineSimple, TPointSelection>(
      G, "Add Points", true, [&](TOutlineSimple& Simple, const std::vector<TPointSelectionItem>& Points) {
        // From the last to the first, so every stored index still names its point.
        for (auto it = Points.rbegin(); it != Points.rend(); ++it) {
          TContour& c = Simple.Contours[size_t(it->Contour)];
          const TTrueTypePoint& a = c.Points[size_t(it->Point)];
          // The last point pairs with the first: in a 4-point contour, point 3 takes its midpoint
          // with point 0. The new point is on-curve.
          const TTrueTypePoint& b = c.Points[(size_t(it->Point) + 1) % c.Points.size()];
          const TTrueTypePoint mid{(a.X + b.X) / 2, (a.Y + b.Y) / 2, true};
          c.InsertPoint(size_t(it->Point) + 1, mid);
        }
        // The k-th selected point of a contour (ascending) had k new points
        // inserted before it; its new neighbour follows it.
        TPointSelection added;
        int32_t contour = -1, k = 0;
        for (const TPointSelectionItem& it : Points) {
          if (it.Contour != contour) contour = it.Contour, k = 0;
          // Selected points 1 and 3 in one contour become new points 2 and 5: for k = 0, 1 + 0 + 1
          // = 2, and for k = 1, 3 + 1 + 1 = 5.
          added.Add(it.Contour, it.Point + k + 1);
          ++k;
        }
        FEditWindows.SetPoints(nullptr, G, added);
        Simple.UpdateBounds();
      });
}

void TTrueTypeFontManager::SetFirstPoint(int G) {
  CheckGlyph(G);
  auto* simple = dynamic_cast<TOutlineSimple*>(FFont.Outlines.Items(size_t(G)));
  TPointSelection sel;
  FEditWindows.GetPoints(nullptr, G, sel);
  // This needs a simple outline and exactly one valid selected point; otherwise the views are only
  // refreshed.
  if (!simple || sel.Count() != 1 || ValidItems(*simple, sel).size() != 1) {
    Changed();
    return;
  }
  const TPointSelectionItem it = sel.Items(0);
  GlyphLevel(G, "Set First Point", true, [&] {
    // The outline is fetched again inside the level rather than reusing the earlier pointer.
    auto* s = dynamic_cast<TOutlineSimple*>(FFont.Outlines.Items(size_t(G)));
    // Rotating makes the chosen point index 0, so the selection moves to point 0 of the same
    // contour.
    s->Contours[size_t(it.Contour)].RotateStart(it.Point);
    TPointSelection now;
    now.Add(it.Contour, 0);
    FEditWindows.SetPoints(nullptr, G, now);
  });
}

}  // namespace tsy

// Per-glyph commands on whole contours and composite members: delete,
// direction, order, join, split and duplicate.
#include <algorithm>

#include "document/glyphcommands_internal.h"

namespace tsy {

// Passes the valid selected contours, in ascending order, to DeleteContourIndices inside one undo
// level; an empty or invalid selection only calls Changed.
void TTrueTypeFontManager::DeleteContours(int G) {
  SelectionLevel<TOutlineSimple, TContourSelection>(
      G, "Delete Contours", true,
      [&](TOutlineSimple&, const std::vector<int32_t>& Contours) { DeleteContourIndices(G, Contours); });
}

void TTrueTypeFontManager::DeleteMembers(int G) {
  SelectionLevel<TOutlineComposite, TGlyphSelection>(
      G, "Delete Composite Glyph Members", true,
      [&](TOutlineComposite& Composite, const std::vector<int32_t>& Members) {
        // Members are erased from the highest index down, so the lower indices still name the same
        // members. Example: removing members 1 and 3 of five erases 3 and then 1, leaving the
        // original 0, 2 and 4.
        for (auto it = Members.rbegin(); it != Members.rend(); ++it)
          Composite.Members.erase(Composite.Members.begin() + *it);
        FEditWindows.ClearMembers(nullptr, G);
        // A composite with no members left becomes an empty outline; otherwise references are
        // resolved before the bounds are recomputed.
        if (Composite.Members.empty()) {
          FFont.Outlines.MakeEmpty(G);
        } else {
          FFont.Outlines.ResolveReferences();
          Composite.UpdateBounds();
        }
      });
}

void TTrueTypeFontManager::ChangeContourDirection(int G) {
  SelectionLevel<TOutlineSimple, TContourSelection>(
      G, "Change Contour Direction", true, [](TOutlineSimple& Simple, const std::vector<int32_t>& Contours) {
        for (int32_t c : Contours) Simple.Contours[size_t(c)].Reverse();
      });
}

void TTrueTypeFontManager::ChangeContourOrder(int G, TContourOrder Order) {
  static const char* const kNames[] = {"Bring To Front", "Send To Back", "Bring Forward", "Send Backward"};
  CheckGlyph(G);
  auto* simple = dynamic_cast<TOutlineSimple*>(FFont.Outlines.Items(size_t(G)));
  TContourSelection sel;
  FEditWindows.GetContours(nullptr, G, sel);
  // Exactly one selected contour that exists is required. A missing or extra selection, a
  // non-simple glyph or an out-of-range order ends with no undo level.
  if (!simple || Order < coBringToFront || Order > coSendBackward || sel.Count() != 1 ||
      ValidItems(*simple, sel).size() != 1) {
    Changed();
    return;
  }
  const int n = int(simple->Contours.size());
  const int i = sel.Items(0);
  int target = i;
  // Example with four contours and contour 2 selected: Bring To Front gives 0, Send To Back 3,
  // Bring Forward 1 and Send Backward 3. From contour 0, Bring Forward stays at 0 and returns
  // early below.
  switch (Order) {
    case coBringToFront: target = 0; break;
    case coSendToBack: target = n - 1; break;
    case coBringForward: target = i >= 1 ? i - 1 : i; break;
    case coSendBackward: target = i + 1 <= n - 1 ? i + 1 : i; break;
  }
  if (target == i) {
    Changed();
    return;
  }
  GlyphLevel(G, kNames[Order], true, [&] {
    // Target counts positions in the list after the erase, so erasing and then inserting lands the
    // contour exactly at target in either direction. Example: moving contour 1 to 3 in four
    // contours leaves three after the erase, and inserting at 3 appends it.
    TContour moved = std::move(simple->Contours[size_t(i)]);
    simple->Contours.erase(simple->Contours.begin() + i);
    simple->Contours.insert(simple->Contours.begin() + target, std::move(moved));
    TContourSelection now;
    now.Add(target);
    FEditWindows.SetContours(nullptr, G, now);
    FEditWindows.ClearPoints(nullptr, G);
    UpdateSelectionFrame(G);
  });
}

void TTrueTypeFontManager::JoinContours(int G) {
  CheckGlyph(G);
  auto* simple = dynamic_cast<TOutlineSimple*>(FFont.Outlines.Items(size_t(G)));
  TPointSelection sel;
  FEditWindows.GetPoints(nullptr, G, sel);
  // The lambda dereferences simple, but it runs only after the null test below, because the
  // condition evaluates left to right and stops early.
  auto valid = [&](const TPointSelectionItem& P) {
    return P.Contour >= 0 && size_t(P.Contour) < simple->Contours.size() && P.Point >= 0 &&
           size_t(P.Point) < simple->Contours[size_t(P.Contour)].Points.size();
  };
  // Only the first two selected points count, and they must lie on different contours.
  if (!simple || sel.Count() < 2 || !valid(sel.Items(0)) || !valid(sel.Items(1)) ||
      sel.Items(0).Contour == sel.Items(1).Contour) {
    Changed();
    return;
  }
  const TPointSelectionItem p = sel.Items(0), q = sel.Items(1);
  GlyphLevel(G, "Join Contours", true, [&] {
    const auto& a = simple->Contours[size_t(p.Contour)].Points;
    const auto& b = simple->Contours[size_t(q.Contour)].Points;
    TContour joined;
    // The joined contour runs along a to p, crosses to q, goes round b back to just before q, then
    // crosses back and finishes a after p. Example: a = A0 A1 A2 with p = 1 and b = B0 B1 B2 with
    // q = 2 give A0 A1 B2 B0 B1 A2.
    joined.Points.insert(joined.Points.end(), a.begin(), a.begin() + p.Point + 1);
    joined.Points.insert(joined.Points.end(), b.begin() + q.Point, b.end());
    joined.Points.insert(joined.Points.end(), b.begin(), b.begin() + q.Point);
    joined.Points.insert(joined.Points.end(), a.begin() + p.Point + 1, a.end());
    // The joined contour is appended before the two originals are deleted, and the selection then
    // names the last contour.
    simple->Contours.push_back(std::move(joined));
    DeleteContourIndices(G, {p.Contour, q.Contour});
    TContourSelection now;
    now.Add(int32_t(simple->Contours.size()) - 1);
    FEditWindows.SetContours(nullptr, G, now);
    UpdateSelectionFrame(G);
  });
}

void TTrueTypeFontManager::SplitContour(int G) {
  CheckGlyph(G);
  auto* simple = dynamic_cast<TOutlineSimple*>(FFont.Outlines.Items(size_t(G)));
  TPointSelection sel;
  FEditWindows.GetPoints(nullptr, G, sel);
  // Two distinct points of the same contour are needed; their order in the selection does not
  // matter because i and j are sorted below.
  if (!simple || sel.Count() != 2 || sel.Items(0).Contour != sel.Items(1).Contour ||
      sel.Items(0).Point == sel.Items(1).Point) {
    Changed();
    return;
  }
  const int32_t c = sel.Items(0).Contour;
  const int32_t i = std::min(sel.Items(0).Point, sel.Items(1).Point);
  const int32_t j = std::max(sel.Items(0).Point, sel.Items(1).Point);
  // Since i is never above j, checking that i is non-negative and j is in range covers both
  // points.
  if (c < 0 || size_t(c) >= simple->Contours.size() || i < 0 ||
      size_t(j) >= simple->Contours[size_t(c)].Points.size()) {
    Changed();
    return;
  }
  GlyphLevel(G, "Split Contours", true, [&] {
    const auto& pts = simple->Contours[size_t(c)].Points;
    TContour first, second;
    // Both split points belong to both new contours.
    first.Points.insert(first.Points.end(), pts.begin(), pts.begin() + i + 1);
    // Example: points P0 to P5 split at 1 and 4 give P0 P1 P4 P5 and P1 P2 P3 P4.
    first.Points.insert(first.Points.end(), pts.begin() + j, pts.end());
    second.Points.insert(second.Points.end(), pts.begin() + i, pts.begin() + j + 1);
    simple->Contours.push_back(std::move(first));
    simple->Contours.push_back(std::move(second));
    // The original is deleted only after both parts are appended, and the selection then names the
    // last two contours.
    DeleteContourIndices(G, {c});
    const int32_t n = int32_t(simple->Contours.size());
    TContourSelection now;
    now.Add(n - 2);
    now.Add(n - 1);
    FEditWindows.SetContours(nullptr, G, now);
    UpdateSelectionFrame(G);
  });
}

void TTrueTypeFontManager::DuplicateContours(int G, double Dx, double Dy) {
  CheckGlyph(G);
  auto* simple = dynamic_cast<TOutlineSimple*>(FFont.Outlines.Items(size_t(G)));
  TContourSelection sel;
  FEditWindows.GetContours(nullptr, G, sel);
  std::vector<int32_t> items;
  // Empty contours are skipped; non-finite offsets stop the command before any undo level opens.
  if (simple)
    for (int32_t c : ValidItems(*simple, sel))
      if (!simple->Contours[size_t(c)].Points.empty()) items.push_back(c);
  if (items.empty() || !AllFinite({Dx, Dy})) {
    Changed();
    return;
  }
  GlyphLevel(G, "Copy contours", true, [&] {
    TContourSelection now;
    for (int32_t c : items) {
      // Each copy is appended and selected; the originals keep their indices because nothing is
      // removed.
      TContour copy = simple->Contours[size_t(c)];
      for (TTrueTypePoint& p : copy.Points) {
        p.X += Dx;
        p.Y += Dy;
      }
      simple->Contours.push_back(std::move(copy));
      now.Add(int32_t(simple->Contours.size()) - 1);
    }
    simple->UpdateBounds();
    FEditWindows.SetContours(nullptr, G, now);
    FEditWindows.ClearPoints(nullptr, G);
    UpdateSelectionFrame(G);
  });
}

void TTrueTypeFontManager::DuplicateMembers(int G, double Dx, double Dy) {
  // Non-finite offsets make the command unusable, so nothing is recorded.
  SelectionLevel<TOutlineComposite, TGlyphSelection>(
      G, " Copy glyph members", AllFinite({Dx, Dy}),
      [&](TOutlineComposite& Composite, const std::vector<int32_t>& Members) {
        TGlyphSelection now;
        for (int32_t m : Members) {
          // Members is ascending and copies go after all the originals, so each index m still
          // names an original while copying.
          TCompositeMember copy = Composite.Members[size_t(m)];
          copy.OffsetX += Dx;
          copy.OffsetY += Dy;
          Composite.Members.push_back(copy);
          now.Add(int32_t(Composite.Members.size()) - 1);
        }
        FFont.Outlines.ResolveReferences();
        Composite.UpdateBounds();
        FEditWindows.SetMembers(nullptr, G, now);
        UpdateSelectionFrame(G);
      });
}

}  // namespace tsy

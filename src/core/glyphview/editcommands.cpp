#include "glyphview/editcommands.h"

#include "document/fontmanager.h"
#include "outline/outline.h"

namespace tsy {

uint8_t TEditKeyHeld::Bit(TEditKey Key) {
  switch (Key) {
    case TEditKey::A: return 1;
    case TEditKey::F: return 2;
    case TEditKey::G: return 4;
    case TEditKey::N: return 8;
    case TEditKey::Q: return 16;
    case TEditKey::W: return 32;
    default: return 0;
  }
}

bool IsReadyEditState(int State) { return State == 0 || State == 2 || State == 33 || State == 35; }

TSelectionTarget SelectionTarget(int GlyphKind, uint8_t EditMode) {
  if (GlyphKind == okComposite) return TSelectionTarget::Members;
  if (GlyphKind != okSimple) return TSelectionTarget::None;
  return EditMode == emPoint ? TSelectionTarget::Points : TSelectionTarget::Contours;
}

TEditKeyResult EditKeyPress(TEditKey Key, TKeyModifiers Mods, const TEditKeyContext& Context, TEditKeyHeld& Held) {
  TEditKeyResult r;
  if (Key == TEditKey::Escape) {
    // Esc ends whatever is going on; a new contour is cancelled through its
    // own command so that its tool window goes away too.
    if (Context.EditState == 18) {
      r.Action = TEditKeyAction::CancelNewContour;
    } else {
      r.Action = TEditKeyAction::Escape;
      r.ClearSelection = Mods.None() && IsReadyEditState(Context.EditState);
      r.Target = SelectionTarget(Context.GlyphKind, Context.EditMode);
    }
    return r;
  }
  if (!IsReadyEditState(Context.EditState)) return r;

  const bool simple = Context.GlyphKind == okSimple;
  const bool pointMode = simple && Context.EditMode == emPoint;
  const bool ctrlOnly = Mods.Ctrl && !Mods.Shift && !Mods.Alt;
  auto once = [&](TEditKeyAction Action) {
    if (Held.IsHeld(Key)) return r;
    Held.Set(Key);
    r.Action = Action;
    return r;
  };

  switch (Key) {
    case TEditKey::Left:
    case TEditKey::Right:
      if (Mods.Alt) {
        r.Action = Key == TEditKey::Left ? TEditKeyAction::PreviousGlyph : TEditKeyAction::NextGlyph;
        return r;
      }
      [[fallthrough]];
    case TEditKey::Up:
    case TEditKey::Down: {
      if (!Mods.None() && !ctrlOnly) return r;
      r.Target = SelectionTarget(Context.GlyphKind, Context.EditMode);
      if (r.Target == TSelectionTarget::None) return r;
      const int step = ctrlOnly ? 1 : 10;
      r.Action = TEditKeyAction::Move;
      r.Dx = Key == TEditKey::Left ? -step : Key == TEditKey::Right ? step : 0;
      r.Dy = Key == TEditKey::Down ? -step : Key == TEditKey::Up ? step : 0;  // up is +y in the font
      return r;
    }
    case TEditKey::Delete:
      if (!Mods.None()) return r;
      r.Target = SelectionTarget(Context.GlyphKind, Context.EditMode);
      if (r.Target != TSelectionTarget::None) r.Action = TEditKeyAction::Delete;
      return r;
    case TEditKey::A:
      if (Mods.None() && pointMode) return once(TEditKeyAction::AddPoints);
      return r;
    case TEditKey::N:
      if (Mods.None() && pointMode) return once(TEditKeyAction::OnCurve);
      return r;
    case TEditKey::F:
      if (Mods.None() && pointMode) return once(TEditKeyAction::OffCurve);
      return r;
    case TEditKey::Q:
      if (simple) return once(TEditKeyAction::PreviousItem);
      return r;
    case TEditKey::W:
      if (simple) return once(TEditKeyAction::NextItem);
      return r;
    case TEditKey::G:
      if (Mods.None()) return once(TEditKeyAction::AddGuidelines);
      return r;
    case TEditKey::KeypadPlus:
    case TEditKey::KeypadMinus:
      if (!Mods.None() && !ctrlOnly) return r;
      r.Action = TEditKeyAction::Zoom;
      r.ZoomMultiplier = Key == TEditKey::KeypadPlus ? 1.25 : 0.8;
      return r;
    case TEditKey::Comma: r.Action = TEditKeyAction::PreviousGlyph; return r;
    case TEditKey::Period: r.Action = TEditKeyAction::NextGlyph; return r;
    case TEditKey::Enter:
      if (Mods.Alt && !Mods.Ctrl && !Mods.Shift) r.Action = TEditKeyAction::GlyphProperties;
      return r;
    default: return r;
  }
}

// ---- Selection commands

namespace {

const TOutlineBase* OutlineOf(const TTrueTypeFontManager& M, int32_t G) {
  if (G < 0 || size_t(G) >= M.Font().Outlines.Count()) return nullptr;
  return M.Font().Outlines.Items(size_t(G));
}

TSelectionTarget TargetOf(const TTrueTypeFontManager& M, TSelectedGlyphEditWindowList::TWindow W, int32_t G) {
  const TOutlineBase* o = OutlineOf(M, G);
  if (!o || !M.EditWindows().HasEntry(G)) return TSelectionTarget::None;
  return SelectionTarget(o->GetKind(), M.EditWindows().GetEditMode(W, G));
}

// Replaces the contour selection; the frame and origin follow, with scale
// handles.
void ReplaceContours(TTrueTypeFontManager& M, TSelectedGlyphEditWindowList::TWindow W, int32_t G,
                     const std::vector<int32_t>& Contours) {
  TSelectedGlyphEditWindowList& list = M.EditWindows();
  TContourSelection sel;
  list.GetContours(W, G, sel);  // keeps frame, origin and handle kind
  sel.Clear();
  for (int32_t c : Contours) sel.Add(c);
  list.SetContours(W, G, sel);
  list.SelectionReplaced(W, G);
  list.SetHandleKind(W, G, 1);
  M.UpdateSelectionFrame(G);
}

void ReplacePoints(TTrueTypeFontManager& M, TSelectedGlyphEditWindowList::TWindow W, int32_t G,
                   const std::vector<TPointSelectionItem>& Points) {
  TSelectedGlyphEditWindowList& list = M.EditWindows();
  TPointSelection sel;
  for (const TPointSelectionItem& p : Points) sel.Add(p.Contour, p.Point);
  list.SetPoints(W, G, sel);
  list.SelectionReplaced(W, G);
}

}  // namespace

void SelectAllItems(TTrueTypeFontManager& M, TSelectedGlyphEditWindowList::TWindow W, int32_t G) {
  const TSelectionTarget target = TargetOf(M, W, G);
  const TOutlineBase* o = OutlineOf(M, G);
  switch (target) {
    case TSelectionTarget::Contours: {
      std::vector<int32_t> all;
      for (int c = 0; c < o->GetContourCount(); ++c) all.push_back(c);
      ReplaceContours(M, W, G, all);
      break;
    }
    case TSelectionTarget::Points: {
      const auto& contours = static_cast<const TOutlineSimple*>(o)->Contours;
      std::vector<TPointSelectionItem> all;
      for (size_t c = 0; c < contours.size(); ++c)
        for (size_t p = 0; p < contours[c].Points.size(); ++p) all.push_back({int32_t(c), int32_t(p)});
      ReplacePoints(M, W, G, all);
      break;
    }
    case TSelectionTarget::Members: {
      TSelectedGlyphEditWindowList& list = M.EditWindows();
      TGlyphSelection sel;
      list.GetMembers(W, G, sel);
      sel.Clear();
      for (int m = 0; m < o->GetComponentCount(); ++m) sel.Add(m);
      list.SetMembers(W, G, sel);
      list.SelectionReplaced(W, G);
      M.UpdateSelectionFrame(G);
      break;
    }
    case TSelectionTarget::None: break;
  }
}

void SelectNoItems(TTrueTypeFontManager& M, TSelectedGlyphEditWindowList::TWindow W, int32_t G) {
  TSelectedGlyphEditWindowList& list = M.EditWindows();
  switch (TargetOf(M, W, G)) {
    case TSelectionTarget::Contours: list.ClearContours(W, G); break;
    case TSelectionTarget::Points: list.ClearPoints(W, G); break;
    case TSelectionTarget::Members: list.ClearMembers(W, G); break;
    case TSelectionTarget::None: break;
  }
}

void InvertItemSelection(TTrueTypeFontManager& M, TSelectedGlyphEditWindowList::TWindow W, int32_t G) {
  const TSelectionTarget target = TargetOf(M, W, G);
  if (target != TSelectionTarget::Contours && target != TSelectionTarget::Points) return;
  const auto& contours = static_cast<const TOutlineSimple*>(OutlineOf(M, G))->Contours;
  TSelectedGlyphEditWindowList& list = M.EditWindows();
  if (target == TSelectionTarget::Contours) {
    std::vector<int32_t> rest;
    for (size_t c = 0; c < contours.size(); ++c)
      if (!list.IsContourSelected(G, int32_t(c))) rest.push_back(int32_t(c));
    ReplaceContours(M, W, G, rest);
  } else {
    std::vector<TPointSelectionItem> rest;
    for (size_t c = 0; c < contours.size(); ++c)
      for (size_t p = 0; p < contours[c].Points.size(); ++p)
        if (!list.IsPointSelected(G, int32_t(c), int32_t(p))) rest.push_back({int32_t(c), int32_t(p)});
    ReplacePoints(M, W, G, rest);
  }
}

bool StepSelection(TTrueTypeFontManager& M, TSelectedGlyphEditWindowList::TWindow W, int32_t G, bool Forward) {
  const TOutlineBase* o = OutlineOf(M, G);
  if (!o || o->GetKind() != okSimple || !M.EditWindows().HasEntry(G)) return false;
  const auto& contours = static_cast<const TOutlineSimple*>(o)->Contours;
  if (contours.empty()) return false;
  TSelectedGlyphEditWindowList& list = M.EditWindows();
  const auto step = [Forward](int32_t I, size_t N) {
    return int32_t(Forward ? (size_t(I) + 1) % N : (size_t(I) + N - 1) % N);
  };
  if (list.GetEditMode(W, G) == emPoint) {
    TPointSelection sel;
    list.GetPoints(W, G, sel);
    TPointSelectionItem next{0, 0};
    // A selected point that no longer exists counts as no selection.
    const bool valid = sel.Count() > 0 && sel.Items(0).Contour >= 0 && size_t(sel.Items(0).Contour) < contours.size() &&
                       sel.Items(0).Point >= 0 &&
                       size_t(sel.Items(0).Point) < contours[size_t(sel.Items(0).Contour)].Points.size();
    if (valid) {
      next.Contour = sel.Items(0).Contour;
      next.Point = step(sel.Items(0).Point, contours[size_t(next.Contour)].Points.size());
    } else if (contours[0].Points.empty()) {
      return false;
    }
    ReplacePoints(M, W, G, {next});
  } else {
    TContourSelection sel;
    list.GetContours(W, G, sel);
    const size_t n = contours.size();
    int32_t next = 0;
    if (sel.Count() > 0 && sel.Items(0) >= 0 && size_t(sel.Items(0)) < n) next = step(sel.Items(0), n);
    // A contour without points has no frame to show: step over it.
    size_t tries = 0;
    while (contours[size_t(next)].Points.empty() && ++tries < n) next = step(next, n);
    if (contours[size_t(next)].Points.empty()) return false;
    ReplaceContours(M, W, G, {next});
    return true;
  }
  M.UpdateSelectionFrame(G);
  return true;
}

std::optional<int32_t> NeighbourGlyph(int32_t Glyph, int Delta, size_t GlyphCount) {
  const int64_t g = int64_t(Glyph) + Delta;
  if (g < 0 || uint64_t(g) >= GlyphCount) return std::nullopt;
  return int32_t(g);
}

std::optional<int32_t> SelectedMemberGlyph(const TTrueTypeFontManager& M, TSelectedGlyphEditWindowList::TWindow W,
                                           int32_t G) {
  const auto* composite = dynamic_cast<const TOutlineComposite*>(OutlineOf(M, G));
  if (!composite) return std::nullopt;
  TGlyphSelection sel;
  M.EditWindows().GetMembers(W, G, sel);
  if (sel.Count() != 1) return std::nullopt;
  const int32_t m = sel.Items(0);
  if (m < 0 || size_t(m) >= composite->Members.size()) return std::nullopt;
  const int32_t target = int32_t(composite->Members[size_t(m)].GlyphIndex);
  if (target < 0 || size_t(target) >= M.Font().Outlines.Count()) return std::nullopt;
  return target;
}

}  // namespace tsy

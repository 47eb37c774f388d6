/*
 * Supplies the templates and helpers that the glyph command files build their commands from. The
 * level templates nest. GlyphLevel names the undo step after the glyph. NamedGlyphLevel optionally
 * drops hinting, then records the glyph state, runs the body and lets the bearing follow the
 * points. NotifyingGlyphLevel runs all of this through RecordLevel and tells the windows and the
 * document of the change whether the body finishes or throws. SelectionLevel reads the shared
 * selection, filters it to existing indices in ascending order and opens a level only when
 * something remains.
 */
#pragma once
// Pieces shared by the glyph command files of the document manager.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "document/fontmanager.h"
#include "fontfile/fontexception.h"

namespace tsy {

// The selected indices below Limit, ascending.
template <class Sel>
std::vector<int32_t> ValidIndices(const Sel& Selection, size_t Limit) {
  std::vector<int32_t> items;
  for (int k = 0; k < Selection.Count(); ++k)
    if (Selection.Items(k) >= 0 && size_t(Selection.Items(k)) < Limit) items.push_back(Selection.Items(k));
  // Sorted and deduplicated, so callers can rely on ascending order, for example when erasing from
  // the back. Example: selection 3, 1, 3, 7 with Limit 5 gives 1 and 3.
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  return items;
}

// The selected contours, members or points that exist in the outline,
// ascending: the selection keeps the order the user picked them in, which
// says nothing about where they are.
inline std::vector<int32_t> ValidItems(const TOutlineSimple& Simple, const TContourSelection& Sel) {
  return ValidIndices(Sel, Simple.Contours.size());
}
inline std::vector<int32_t> ValidItems(const TOutlineComposite& Composite, const TGlyphSelection& Sel) {
  return ValidIndices(Sel, Composite.Members.size());
}
inline std::vector<TPointSelectionItem> ValidItems(const TOutlineSimple& Simple, const TPointSelection& Sel) {
  std::vector<TPointSelectionItem> items;
  for (int k = 0; k < Sel.Count(); ++k) {
    const TPointSelectionItem& it = Sel.Items(k);
    if (it.Contour >= 0 && size_t(it.Contour) < Simple.Contours.size() && it.Point >= 0 &&
        size_t(it.Point) < Simple.Contours[size_t(it.Contour)].Points.size())
      items.push_back(it);
  }
  // Sorted and deduplicated with the item's own comparison, in the same way as the index lists.
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  return items;
}

// G's selection of one kind, as the editing windows share it.
inline void ReadSelection(const TSelectedGlyphEditWindowList& Windows, int G, TContourSelection& Out) {
  Windows.GetContours(nullptr, G, Out);
}
inline void ReadSelection(const TSelectedGlyphEditWindowList& Windows, int G, TPointSelection& Out) {
  Windows.GetPoints(nullptr, G, Out);
}
inline void ReadSelection(const TSelectedGlyphEditWindowList& Windows, int G, TGlyphSelection& Out) {
  Windows.GetMembers(nullptr, G, Out);
}

template <class F>
void TTrueTypeFontManager::GlyphLevel(int G, const std::string& Suffix, bool RemoveHinting, F&& Body) {
  NamedGlyphLevel(G, GlyphUndoName(G, Suffix), RemoveHinting, std::forward<F>(Body));
}

template <class F>
void TTrueTypeFontManager::NamedGlyphLevel(int G, const std::string& Name, bool RemoveHinting, F&& Body) {
  // Hinting is removed before RecordLevel starts, outside the recorded body.
  if (RemoveHinting) RemoveGlyphHintingIfNeeded(G);
  NotifyingGlyphLevel(G, Name, [&] {
    RecordGlyphState(G);
    Body();
    BearingFollowsPoints(G);
  });
}

template <class F>
void TTrueTypeFontManager::NotifyingGlyphLevel(int G, const std::string& Name, F&& Body) {
  // If the body throws, the windows and the document are still notified before the exception
  // passes on, so they reflect whatever state the level left.
  try {
    RecordLevel(Name, std::forward<F>(Body));
  } catch (...) {
    FEditWindows.GlyphChanged(G);
    Changed();
    throw;
  }
  FEditWindows.GlyphChanged(G);
  Changed();
}

template <class Outline, class Sel, class F>
void TTrueTypeFontManager::SelectionLevel(int G, const std::string& Suffix, bool Usable, F&& Body) {
  CheckGlyph(G);
  auto* outline = dynamic_cast<Outline*>(FFont.Outlines.Items(size_t(G)));
  Sel sel;
  ReadSelection(FEditWindows, G, sel);
  // A wrong outline kind, an unusable command or no valid item only calls Changed and opens no
  // undo level.
  if (!outline || !Usable || ValidItems(*outline, sel).empty()) {
    Changed();
    return;
  }
  GlyphLevel(G, Suffix, true, [&] {
    // The outline is looked up and the selection filtered again inside the level, so the body sees
    // the outline as it stands once the level has started.
    auto* now = dynamic_cast<Outline*>(FFont.Outlines.Items(size_t(G)));
    Body(*now, ValidItems(*now, sel));
  });
}

// Used to refuse NaN or infinite offsets before they reach any coordinate.
inline bool AllFinite(std::initializer_list<double> Values) {
  for (double v : Values)
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace tsy

/*
 * Keeps the editing state that all windows of one glyph share, one entry per glyph, each with its
 * own list of subscribers (window, flag, handler). Setters find the entry for a glyph index,
 * change its state and notify that glyph's other subscribers. Font-wide events shift the stored
 * indices and notify every entry. While any notification walk runs, unsubscribed windows and
 * finished entries are only marked, never erased, so handlers may subscribe or unsubscribe
 * re-entrantly. The outermost walk then removes them, and an entry marked Deleted stays out of
 * index lookups until its last window leaves.
 */
#include "document/editwindowlist.h"

#include <algorithm>
#include <stdexcept>

#include "fontfile/renumber/glyphmap.h"

namespace tsy {

// An entry whose subscribers were all marked Removed during a walk is not live: Find ignores it
// even though it still sits in FItems.
bool TSelectedGlyphEditWindowList::TInternalSelectionItem::Live() const {
  return std::any_of(Subscribers.begin(), Subscribers.end(), [](const TInternalSubscriber& s) { return !s.Removed; });
}

// Searches from the newest entry back to the oldest and returns nullptr when no live, undeleted
// entry holds G. Entries are owned through unique_ptr, so a const method can still hand out a
// mutable entry.
TSelectedGlyphEditWindowList::TInternalSelectionItem* TSelectedGlyphEditWindowList::Find(int32_t G) const {
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
    if (!(*it)->Deleted && (*it)->Glyph == G && (*it)->Live()) return it->get();
  return nullptr;
}

void TSelectedGlyphEditWindowList::Collect() {
  // Does nothing inside a walk, because Notify and NotifyEveryEntry hold positions in these
  // vectors that erasing would invalidate.
  if (FWalking > 0) return;
  for (auto& item : FItems)
    std::erase_if(item->Subscribers, [](const TInternalSubscriber& s) { return s.Removed; });
  // Runs after the subscriber sweep, so an entry goes exactly when its last subscriber has gone;
  // this is also how a deleted glyph's entry finally disappears.
  std::erase_if(FItems, [](const std::unique_ptr<TInternalSelectionItem>& i) { return i->Subscribers.empty(); });
}

// While a walk runs, removed subscribers and ended entries stay in place;
// the outermost walk clears them away when it ends, also by an exception.
struct TSelectedGlyphEditWindowList::TWalk {
  // A counter rather than a flag: nested walks, such as NotifyAll inside NotifyEveryEntry, defer
  // collection until the outermost one ends.
  explicit TWalk(TSelectedGlyphEditWindowList& L) : List(L) { ++List.FWalking; }
  ~TWalk() {
    --List.FWalking;
    List.Collect();
  }
  TSelectedGlyphEditWindowList& List;
};

// Except is used only when ExceptAll is set, and a nullptr Except never excludes anyone. So a call
// made with a nullptr caller reaches every subscriber, window-less ones included.
void TSelectedGlyphEditWindowList::Notify(TInternalSelectionItem& Item, TWindow Except, bool ExceptAll,
                                          TGlyphNotification Kind) {
  TWalk walk(*this);
  // From the last subscriber to the first, by position: a handler may
  // unsubscribe itself (marked, not erased) or subscribe others (appended).
  for (size_t i = Item.Subscribers.size(); i-- > 0;) {
    if (i >= Item.Subscribers.size()) continue;
    const TInternalSubscriber& s = Item.Subscribers[i];
    if (s.Removed) continue;
    if (ExceptAll && s.Window != nullptr && s.Window == Except) continue;
    // The handler is copied before the call: a handler that subscribes can reallocate Subscribers,
    // which would leave s and its Handler dangling during the call.
    THandler handler = s.Handler;
    if (handler) handler(Kind);
  }
}

void TSelectedGlyphEditWindowList::NotifyOthers(TWindow W, int32_t G, TGlyphNotification Kind) {
  // Nothing happens when G has no live entry.
  if (TInternalSelectionItem* item = Find(G)) Notify(*item, W, true, Kind);
}

// A new entry starts with edit mode emContour and empty selections; it exists once its first
// subscriber is appended below.
void TSelectedGlyphEditWindowList::Subscribe(TWindow W, int32_t G, THandler Handler, uint8_t Flag) {
  TInternalSelectionItem* item = Find(G);
  if (!item) {
    FItems.push_back(std::make_unique<TInternalSelectionItem>());
    item = FItems.back().get();
    item->Glyph = G;
  }
  // Flag 0 marks an edit window: the same window may hold only one live flag-0 subscription per
  // glyph, and a second one throws logic_error. Subscriptions with other flags may repeat.
  if (Flag == 0)
    for (const TInternalSubscriber& s : item->Subscribers)
      if (!s.Removed && s.Window == W && s.Flag == 0) throw std::logic_error("Design problem.");
  item->Subscribers.push_back({W, Flag, std::move(Handler)});
}

// Marks only the newest matching subscriber, so a window subscribed twice under different flags
// needs two calls. An unknown W or G changes nothing, and the Collect at the end erases the mark
// at once unless a walk is running.
void TSelectedGlyphEditWindowList::Unsubscribe(TWindow W, int32_t G) {
  // A window of a deleted glyph still names the old index, which by now
  // belongs to the next glyph: its own (deleted) entry is found by identity.
  auto removeFrom = [&](TInternalSelectionItem& item) {
    for (auto it = item.Subscribers.rbegin(); it != item.Subscribers.rend(); ++it)
      if (!it->Removed && it->Window == W) {
        it->Removed = true;
        return true;
      }
    return false;
  };
  bool done = false;
  // Deleted entries are searched first, and the search stops at the first one holding W. Only when
  // none holds W is the live entry for G used.
  for (auto& item : FItems)
    if (item->Deleted && removeFrom(*item)) {
      done = true;
      break;
    }
  if (!done)
    if (TInternalSelectionItem* item = Find(G)) removeFrom(*item);
  Collect();
}

// Newest entry first. It returns -1 when the window holds no subscription, and also when its only
// entry is a deleted glyph's, because deleted entries are skipped.
int32_t TSelectedGlyphEditWindowList::GlyphOfWindow(TWindow W) const {
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
    if ((*it)->Deleted) continue;
    for (const TInternalSubscriber& s : (*it)->Subscribers)
      if (!s.Removed && s.Window == W) return (*it)->Glyph;
  }
  return -1;
}

// Removes duplicates with a linear search. For example, window A subscribed with flag 0 to glyphs
// 3 and 5 counts once, while nullptr windows and nonzero flags never count.
int TSelectedGlyphEditWindowList::WindowCount() const {
  std::vector<TWindow> windows;
  for (const auto& item : FItems) {
    if (item->Deleted) continue;
    for (const TInternalSubscriber& s : item->Subscribers)
      if (!s.Removed && s.Flag == 0 && s.Window && std::find(windows.begin(), windows.end(), s.Window) == windows.end())
        windows.push_back(s.Window);
  }
  return int(windows.size());
}

uint8_t TSelectedGlyphEditWindowList::GetEditMode(TWindow, int32_t G) const {
  const TInternalSelectionItem* item = Find(G);
  // Without an entry the result is 0, not emContour; the window argument is not consulted.
  return item ? item->EditMode : 0;
}

void TSelectedGlyphEditWindowList::SetEditMode(TWindow W, int32_t G, uint8_t Mode) {
  TInternalSelectionItem* item = Find(G);
  // Setting the current mode again returns here, so nobody is notified.
  if (!item || item->EditMode == Mode) return;
  item->EditMode = Mode;
  // The selection that belongs to the other mode is dropped. A mode value that is neither
  // emContour nor emPoint clears neither selection.
  if (Mode == emContour) item->Points.Clear();
  if (Mode == emPoint) item->Contours.Clear();
  NotifyOthers(W, G, gnStateChanged);
}

// Each operation looks up the entry, returns quietly without one, applies Body and then notifies
// G's other windows. The notification goes out even when Body changed nothing, for example when
// re-selecting a selected contour.
#define TSY_SELECTION_OP(Name, Body)                                    \
  void TSelectedGlyphEditWindowList::Name {                             \
    TInternalSelectionItem* item = Find(G);                             \
    if (!item) return;                                                  \
    Body;                                                               \
    NotifyOthers(W, G, gnSelectionChanged);                             \
  }

TSY_SELECTION_OP(SelectContour(TWindow W, int32_t G, int32_t C), item->Contours.Add(C))
TSY_SELECTION_OP(DeselectContour(TWindow W, int32_t G, int32_t C), item->Contours.Remove(C))
TSY_SELECTION_OP(ClearContours(TWindow W, int32_t G), item->Contours.Clear())
TSY_SELECTION_OP(SelectPoint(TWindow W, int32_t G, int32_t C, int32_t P), item->Points.Add(C, P))
TSY_SELECTION_OP(DeselectPoint(TWindow W, int32_t G, int32_t C, int32_t P), item->Points.Remove(C, P))
TSY_SELECTION_OP(ClearPoints(TWindow W, int32_t G), item->Points.Clear())
TSY_SELECTION_OP(SelectMember(TWindow W, int32_t G, int32_t M), item->Members.Add(M))
TSY_SELECTION_OP(DeselectMember(TWindow W, int32_t G, int32_t M), item->Members.Remove(M))
TSY_SELECTION_OP(ClearMembers(TWindow W, int32_t G), item->Members.Clear())
#undef TSY_SELECTION_OP

bool TSelectedGlyphEditWindowList::IsContourSelected(int32_t G, int32_t C) const {
  // False when G has no entry, whatever C is.
  const TInternalSelectionItem* item = Find(G);
  return item && item->Contours.Contains(C);
}

bool TSelectedGlyphEditWindowList::IsPointSelected(int32_t G, int32_t C, int32_t P) const {
  const TInternalSelectionItem* item = Find(G);
  return item && item->Points.Contains(C, P);
}

bool TSelectedGlyphEditWindowList::IsMemberSelected(int32_t G, int32_t M) const {
  const TInternalSelectionItem* item = Find(G);
  return item && item->Members.Contains(M);
}

void TSelectedGlyphEditWindowList::GetContours(TWindow, int32_t G, TContourSelection& Out) const {
  // Without an entry, Out keeps whatever it held before the call.
  if (const TInternalSelectionItem* item = Find(G)) Out.Assign(item->Contours);
}

void TSelectedGlyphEditWindowList::GetPoints(TWindow, int32_t G, TPointSelection& Out) const {
  if (const TInternalSelectionItem* item = Find(G)) Out.Assign(item->Points);
}

void TSelectedGlyphEditWindowList::GetMembers(TWindow, int32_t G, TGlyphSelection& Out) const {
  if (const TInternalSelectionItem* item = Find(G)) Out.Assign(item->Members);
}

void TSelectedGlyphEditWindowList::SetContours(TWindow, int32_t G, const TContourSelection& Selection) {
  // Sends no notification; SelectionReplaced tells the other windows afterwards.
  if (TInternalSelectionItem* item = Find(G)) item->Contours.Assign(Selection);
}

void TSelectedGlyphEditWindowList::SetPoints(TWindow, int32_t G, const TPointSelection& Selection) {
  if (TInternalSelectionItem* item = Find(G)) item->Points.Assign(Selection);
}

void TSelectedGlyphEditWindowList::SetMembers(TWindow, int32_t G, const TGlyphSelection& Selection) {
  if (TInternalSelectionItem* item = Find(G)) item->Members.Assign(Selection);
}

TFloatRect TSelectedGlyphEditWindowList::GetSelectionFrame(TWindow, int32_t G) const {
  const TInternalSelectionItem* item = Find(G);
  // A default-constructed rectangle when G has no entry.
  return item ? item->Contours.SelectionFrame : TFloatRect{};
}

TFloatRect TSelectedGlyphEditWindowList::GetMemberFrame(TWindow, int32_t G) const {
  const TInternalSelectionItem* item = Find(G);
  return item ? item->Members.MemberFrame : TFloatRect{};
}

void TSelectedGlyphEditWindowList::SetSelectionFrame(TWindow Caller, int32_t G, const TFloatRect& Frame) {
  TInternalSelectionItem* item = Find(G);
  // An unchanged frame returns before notifying, so storing the same frame twice notifies once.
  if (!item || item->Contours.SelectionFrame == Frame) return;
  item->Contours.SelectionFrame = Frame;
  NotifyOthers(Caller, G, gnStateChanged);
}

void TSelectedGlyphEditWindowList::SetMemberFrame(TWindow Caller, int32_t G, const TFloatRect& Frame) {
  TInternalSelectionItem* item = Find(G);
  if (!item || item->Members.MemberFrame == Frame) return;
  item->Members.MemberFrame = Frame;
  NotifyOthers(Caller, G, gnStateChanged);
}

TRealPoint TSelectedGlyphEditWindowList::GetTransformOrigin(TWindow, int32_t G) const {
  const TInternalSelectionItem* item = Find(G);
  return item ? item->Contours.TransformOrigin : TRealPoint{};
}

void TSelectedGlyphEditWindowList::StoreTransformOrigin(TWindow W, int32_t G, TRealPoint Origin) {
  TInternalSelectionItem* item = Find(G);
  // The same early return applies to an unchanged origin.
  if (!item || item->Contours.TransformOrigin == Origin) return;
  item->Contours.TransformOrigin = Origin;
  NotifyOthers(W, G, gnStateChanged);
}

uint8_t TSelectedGlyphEditWindowList::GetHandleKind(TWindow, int32_t G) const {
  const TInternalSelectionItem* item = Find(G);
  // 0 when G has no entry.
  return item ? item->Contours.HandleMode : 0;
}

void TSelectedGlyphEditWindowList::SetHandleKind(TWindow W, int32_t G, uint8_t Kind) {
  TInternalSelectionItem* item = Find(G);
  if (!item || item->Contours.HandleMode == Kind) return;
  item->Contours.HandleMode = Kind;
  NotifyOthers(W, G, gnStateChanged);
}

void TSelectedGlyphEditWindowList::GlyphChanged(int32_t G) {
  // The glyph's own windows are told first, the caller included. After that come the entries of
  // every glyph FUsers reports, and G is skipped there so it is not told twice.
  if (TInternalSelectionItem* item = Find(G)) NotifyAll(*item, gnGlyphChanged);
  // FUsers is asked even when G itself has no entry, because a composite using G may be open while
  // G is not.
  if (!FUsers) return;
  for (int32_t user : FUsers(G))
    if (user != G)
      if (TInternalSelectionItem* item = Find(user)) NotifyAll(*item, gnGlyphChanged);
}

void TSelectedGlyphEditWindowList::NotifyEveryEntry(TGlyphNotification Kind) {
  TWalk walk(*this);
  // Entries are not freed during the walk, and new ones are appended, so
  // positions stay valid; entries added by a handler are not notified.
  const size_t n = FItems.size();
  // Deleted entries are skipped; they get gnDeleted from their own caller instead.
  for (size_t i = 0; i < n; ++i)
    if (!FItems[i]->Deleted) NotifyAll(*FItems[i], Kind);
}

void TSelectedGlyphEditWindowList::AllGlyphsChanged() { NotifyEveryEntry(gnGlyphChanged); }

void TSelectedGlyphEditWindowList::GlyphInserted(int32_t G) {
  // Every index at or above the insertion point moves up by one: with G = 7, the entry for glyph 7
  // becomes 8. All entries are then told gnRenumbered, including unchanged ones.
  for (auto& item : FItems)
    if (!item->Deleted && item->Glyph >= G) ++item->Glyph;
  NotifyEveryEntry(gnRenumbered);
}

void TSelectedGlyphEditWindowList::GlyphDeleted(int32_t G) {
  TInternalSelectionItem* gone = Find(G);
  // The entry is marked before renumbering so that Find no longer sees it. Example: deleting 5
  // marks entry 5, entry 6 becomes 5, and Find(5) now yields the former 6.
  if (gone) gone->Deleted = true;
  for (auto& item : FItems)
    if (!item->Deleted && item->Glyph > G) --item->Glyph;
  // One walk covers both notifications, so windows that unsubscribe on gnDeleted are collected
  // only after the gnRenumbered pass.
  TWalk walk(*this);
  if (gone) NotifyAll(*gone, gnDeleted);
  NotifyEveryEntry(gnRenumbered);
}

void TSelectedGlyphEditWindowList::GlyphsRenumbered(const TGlyphMap& Map) {
  std::vector<TInternalSelectionItem*> gone;
  for (auto& item : FItems) {
    if (item->Deleted) continue;
    // Each undeleted entry gets its new index from Map; entries the map drops are collected in
    // gone, to be told gnDeleted before every entry hears gnRenumbered.
    const int32_t n = Map.New(item->Glyph);
    if (n == TGlyphMap::kDeleted) {
      item->Deleted = true;
      gone.push_back(item.get());
    } else {
      item->Glyph = n;
    }
  }
  TWalk walk(*this);
  for (TInternalSelectionItem* item : gone) NotifyAll(*item, gnDeleted);
  NotifyEveryEntry(gnRenumbered);
}

}  // namespace tsy

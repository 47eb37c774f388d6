#pragma once
// What the keyboard does in a glyph edit window, and the selection commands
// the window and the main window run on the shared selection of its glyph:
// select all / none / invert, stepping to the previous or next contour or
// point, and moving between glyphs. No user interface here: the window
// translates its key events into TEditKey and carries out the action.
#include <cstdint>
#include <optional>

#include "document/editwindowlist.h"

namespace tsy {

class TTrueTypeFontManager;

enum class TEditKey {
  Other,
  Left,
  Right,
  Up,
  Down,
  Escape,
  Delete,
  A,
  F,
  G,
  N,
  Q,
  W,
  KeypadPlus,
  KeypadMinus,
  Comma,
  Period,
  Enter,
};

struct TKeyModifiers {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
  bool None() const { return !Shift && !Ctrl && !Alt; }
  bool operator==(const TKeyModifiers&) const = default;
};

// What the selection of a glyph consists of in its window: points or
// contours of a simple glyph (by the edit mode), members of a composite;
// an empty glyph has nothing to select.
enum class TSelectionTarget { None, Points, Contours, Members };
TSelectionTarget SelectionTarget(int GlyphKind, uint8_t EditMode);

enum class TEditKeyAction {
  None,
  Move,              // the selection by (Dx, Dy) font units
  Escape,            // ClearSelection says whether the selection goes too
  CancelNewContour,  // Esc while a new contour is entered
  Delete,
  AddPoints,
  OnCurve,
  OffCurve,
  PreviousItem,  // Q: previous contour or point
  NextItem,      // W
  AddGuidelines,
  Zoom,  // ZoomMultiplier
  PreviousGlyph,
  NextGlyph,
  GlyphProperties,
};

struct TEditKeyResult {
  TEditKeyAction Action = TEditKeyAction::None;
  TSelectionTarget Target = TSelectionTarget::None;  // for Move and Delete
  int Dx = 0, Dy = 0;
  double ZoomMultiplier = 1.0;
  bool ClearSelection = false;
};

struct TEditKeyContext {
  int GlyphKind = 0;
  uint8_t EditMode = emContour;
  int EditState = 0;
};

// The keys that act once per press (A, F, G, N, Q, W): a key acts, sets its
// flag and does not act again until it was released with no modifier held.
class TEditKeyHeld {
public:
  bool IsHeld(TEditKey Key) const { return (FBits & Bit(Key)) != 0; }
  void Set(TEditKey Key) { FBits |= Bit(Key); }
  void Release(TEditKey Key, TKeyModifiers Modifiers) {
    if (Modifiers.None()) FBits &= uint8_t(~Bit(Key));
  }
  static bool OncePerPress(TEditKey Key) { return Bit(Key) != 0; }

private:
  static uint8_t Bit(TEditKey Key);
  uint8_t FBits = 0;
};

// Ready states: normal, zoom tool, freehand and measure tools armed.
bool IsReadyEditState(int State);

// The key table. Held is updated for the once-per-press keys that act.
TEditKeyResult EditKeyPress(TEditKey Key, TKeyModifiers Modifiers, const TEditKeyContext& Context,
                            TEditKeyHeld& Held);

// ---- Selection commands on the edit-window list (window W, glyph G)

// Contour mode: every contour, handle kind 1, frame recomputed and the origin
// centred. Point mode: every point. Composite: every member, member frame
// recomputed. Empty glyphs have nothing to select.
void SelectAllItems(TTrueTypeFontManager& Manager, TSelectedGlyphEditWindowList::TWindow W, int32_t G);
// Clears the selection of the current mode (members for a composite).
void SelectNoItems(TTrueTypeFontManager& Manager, TSelectedGlyphEditWindowList::TWindow W, int32_t G);
// The complement, as select all does; nothing for composites.
void InvertItemSelection(TTrueTypeFontManager& Manager, TSelectedGlyphEditWindowList::TWindow W, int32_t G);
// Q (Forward false) and W (true) on a simple glyph: the contour (contour
// mode) or point (point mode) before or after the first selected one becomes
// the only selected one, wrapping at the ends; without a selection the first
// contour or the first point of the first contour. A glyph without contours
// and a contour without points leave the selection as it is. Returns whether
// the selection changed.
bool StepSelection(TTrueTypeFontManager& Manager, TSelectedGlyphEditWindowList::TWindow W, int32_t G, bool Forward);

// Glyph navigation: Glyph + Delta when that lies inside the font, else none.
std::optional<int32_t> NeighbourGlyph(int32_t Glyph, int Delta, size_t GlyphCount);
// The glyph of the one selected member of composite G, or none (no member or
// several selected, or a member naming a glyph beyond the font).
std::optional<int32_t> SelectedMemberGlyph(const TTrueTypeFontManager& Manager,
                                           TSelectedGlyphEditWindowList::TWindow W, int32_t G);

}  // namespace tsy

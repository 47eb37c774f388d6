#pragma once
// The four context menus of a glyph edit window as data: which menu a glyph
// gets, its items with their captions and hints, and which items are enabled
// for the glyph, its selection, the clipboard and the undo history. The
// window turns the items into real menu entries and carries out the
// commands.
#include <cstdint>
#include <string>
#include <vector>

#include "document/editwindowlist.h"

namespace tsy {

class TTrueTypeFontManager;
class TClipboardAccess;

enum class TEditMenu { Glyphs, Empty, Contours, Points };
// pmGlyphs for a composite, pmEmpty for an empty glyph, otherwise pmContours
// or pmPoints by the edit mode.
TEditMenu ChooseEditMenu(int GlyphKind, uint8_t EditMode);
const char* EditMenuName(TEditMenu Menu);

enum class TEditMenuCommand {
  None,
  Undo,
  Redo,
  Repeat,
  Cut,
  Copy,
  Paste,
  AddPoints,
  Delete,  // points, contours or members, as the menu is
  OnCurve,
  OffCurve,
  JoinContours,
  SplitContour,
  FirstPoint,
  AddGuidelines,
  NewContour,
  ImportImage,
  ChangeDirection,
  BringToFront,
  SendToBack,
  BringForward,
  SendBackward,
  AddMember,
  JumpToMember,
  Properties,
};

struct TEditMenuItem {
  std::string Caption;  // empty: a separator
  std::string Hint;
  bool Enabled = false;
  TEditMenuCommand Command = TEditMenuCommand::None;
  std::vector<TEditMenuItem> SubItems;  // a submenu when not empty
  bool IsSeparator() const { return Caption.empty(); }
};

// Everything the enabled states depend on.
struct TEditMenuState {
  int GlyphKind = 0;
  uint8_t EditMode = emContour;
  int SelectedContours = 0;
  int SelectedPoints = 0;
  // With exactly two selected points: whether they lie on one contour.
  bool PointsOnOneContour = false;
  int SelectedMembers = 0;
  int MemberCount = 0;  // members of the composite
  bool ClipboardContours = false;
  bool ClipboardPicture = false;
  bool ClipboardGlyphSelection = false;  // with a font identification
  bool ClipboardSameFont = false;        // that identification is this font's
  bool CanUndo = false, CanRedo = false, CanRepeat = false;
  std::string UndoName, RedoName, RepeatName;
  // What the program can carry out besides the manager's commands; an item
  // whose dialog or importer is missing stays disabled.
  bool ImageImport = false;
  bool MemberDialog = false;
  bool PropertiesDialog = false;
};

// The state of glyph G in window W with the given clipboard; ClipboardPicture
// and the three availability flags are left to the caller.
TEditMenuState EditMenuStateOf(const TTrueTypeFontManager& Manager, TSelectedGlyphEditWindowList::TWindow W,
                               int32_t G, const TClipboardAccess& Clipboard);

// Paste is possible into a simple or empty glyph from contour data or a
// picture, and into a composite or empty glyph from glyphs copied in this font.
bool EditMenuPasteEnabled(const TEditMenuState& State);

// "&Undo " + name with the hint "Undo " + name, or "&Undo" and "Can't Undo";
// Word is "Undo", "Redo" or "Repeat".
TEditMenuItem HistoryMenuItem(const std::string& Word, bool Can, const std::string& Name, TEditMenuCommand Command);

std::vector<TEditMenuItem> BuildEditMenu(TEditMenu Menu, const TEditMenuState& State);

}  // namespace tsy

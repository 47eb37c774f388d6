#include "glyphview/contextmenus.h"

#include "document/clipboardformats.h"
#include "document/fontmanager.h"
#include "outline/outline.h"

namespace tsy {

TEditMenu ChooseEditMenu(int GlyphKind, uint8_t EditMode) {
  if (GlyphKind == okComposite) return TEditMenu::Glyphs;
  if (GlyphKind != okSimple) return TEditMenu::Empty;
  return EditMode == emPoint ? TEditMenu::Points : TEditMenu::Contours;
}

const char* EditMenuName(TEditMenu Menu) {
  switch (Menu) {
    case TEditMenu::Glyphs: return "pmGlyphs";
    case TEditMenu::Empty: return "pmEmpty";
    case TEditMenu::Contours: return "pmContours";
    case TEditMenu::Points: return "pmPoints";
  }
  return "";
}

TEditMenuState EditMenuStateOf(const TTrueTypeFontManager& M, TSelectedGlyphEditWindowList::TWindow W, int32_t G,
                               const TClipboardAccess& Clipboard) {
  TEditMenuState s;
  const TTrueTypeFont& font = M.Font();
  if (G >= 0 && size_t(G) < font.Outlines.Count()) {
    const TOutlineBase* o = font.Outlines.Items(size_t(G));
    s.GlyphKind = o->GetKind();
    s.MemberCount = o->GetComponentCount();
  }
  const TSelectedGlyphEditWindowList& list = M.EditWindows();
  s.EditMode = list.GetEditMode(W, G);
  TContourSelection contours;
  TPointSelection points;
  TGlyphSelection members;
  list.GetContours(W, G, contours);
  list.GetPoints(W, G, points);
  list.GetMembers(W, G, members);
  s.SelectedContours = contours.Count();
  s.SelectedPoints = points.Count();
  s.PointsOnOneContour = points.Count() == 2 && points.Items(0).Contour == points.Items(1).Contour;
  s.SelectedMembers = members.Count();

  s.ClipboardContours = Clipboard.HasFormat(clipfmt::ContourData);
  s.ClipboardGlyphSelection =
      Clipboard.HasFormat(clipfmt::GlyphSelection) && Clipboard.HasFormat(clipfmt::FontIdentification);
  if (s.ClipboardGlyphSelection) {
    try {
      s.ClipboardSameFont = DecodeFontIdentity(Clipboard.Data(clipfmt::FontIdentification)).Id == font.FontIdentification;
    } catch (const EClipboardData&) {
      s.ClipboardSameFont = false;  // foreign or damaged: not this font's
    }
  }

  const TvnxUndoRedoRepeatStreamer& h = M.History();
  s.CanUndo = h.CanUndo();
  s.CanRedo = h.CanRedo();
  s.CanRepeat = h.CanRepeat();
  if (s.CanUndo) s.UndoName = h.UndoCaption();
  if (s.CanRedo) s.RedoName = h.RedoCaption();
  if (s.CanRepeat) s.RepeatName = h.RepeatCaption();
  return s;
}

bool EditMenuPasteEnabled(const TEditMenuState& S) {
  const bool contourTarget = S.GlyphKind == okSimple || S.GlyphKind == okEmpty;
  const bool memberTarget = S.GlyphKind == okComposite || S.GlyphKind == okEmpty;
  return (contourTarget && (S.ClipboardContours || S.ClipboardPicture)) ||
         (memberTarget && S.ClipboardGlyphSelection && S.ClipboardSameFont);
}

TEditMenuItem HistoryMenuItem(const std::string& Word, bool Can, const std::string& Name, TEditMenuCommand Command) {
  TEditMenuItem item;
  item.Command = Command;
  item.Enabled = Can;
  // Redo has R: Repeat is reached by its p, as in the frame's Edit menu.
  const std::string caption = Word == "Repeat" ? "Rep&eat" : "&" + Word;
  if (Can) {
    item.Caption = caption + " " + Name;
    item.Hint = Word + " " + Name;
  } else {
    item.Caption = caption;
    item.Hint = "Can't " + Word;
  }
  return item;
}

namespace {

using C = TEditMenuCommand;

TEditMenuItem Item(const std::string& Caption, bool Enabled, C Command) {
  TEditMenuItem item;
  item.Caption = Caption;
  item.Enabled = Enabled;
  item.Command = Command;
  return item;
}

TEditMenuItem Separator() { return {}; }

void AddHistory(std::vector<TEditMenuItem>& Items, const TEditMenuState& S) {
  Items.push_back(HistoryMenuItem("Undo", S.CanUndo, S.UndoName, C::Undo));
  Items.push_back(HistoryMenuItem("Redo", S.CanRedo, S.RedoName, C::Redo));
  Items.push_back(HistoryMenuItem("Repeat", S.CanRepeat, S.RepeatName, C::Repeat));
  Items.push_back(Separator());
}

}  // namespace

std::vector<TEditMenuItem> BuildEditMenu(TEditMenu Menu, const TEditMenuState& S) {
  std::vector<TEditMenuItem> items;
  AddHistory(items, S);
  const bool paste = EditMenuPasteEnabled(S);
  // Cut and copy work on whole contours, so only in contour mode.
  const bool contoursSelected = S.GlyphKind == okSimple && S.EditMode == emContour && S.SelectedContours > 0;
  const bool pointsSelected = S.GlyphKind == okSimple && S.EditMode == emPoint && S.SelectedPoints > 0;
  switch (Menu) {
    case TEditMenu::Points: {
      const bool two = pointsSelected && S.SelectedPoints == 2;
      items.push_back(Item("Cu&t", contoursSelected, C::Cut));
      items.push_back(Item("Cop&y", contoursSelected, C::Copy));
      items.push_back(Item("Paste", paste, C::Paste));
      items.push_back(Separator());
      items.push_back(Item("&Add Points", pointsSelected, C::AddPoints));
      items.push_back(Item("&Delete", pointsSelected, C::Delete));
      items.push_back(Item("&On Curve", pointsSelected, C::OnCurve));
      items.push_back(Item("O&ff Curve", pointsSelected, C::OffCurve));
      items.push_back(Separator());
      items.push_back(Item("&Join Contours", two && !S.PointsOnOneContour, C::JoinContours));
      items.push_back(Item("&Split Contour", two && S.PointsOnOneContour, C::SplitContour));
      items.push_back(Item("First Poi&nt", pointsSelected && S.SelectedPoints == 1, C::FirstPoint));
      items.push_back(Separator());
      items.push_back(
          Item("Add &Guideline(s)", pointsSelected && (S.SelectedPoints == 1 || S.SelectedPoints == 2), C::AddGuidelines));
      items.push_back(Separator());
      items.push_back(Item("Ne&w Contour...", true, C::NewContour));
      items.push_back(Item("&Import Image...", S.ImageImport, C::ImportImage));
      break;
    }
    case TEditMenu::Contours: {
      const bool one = contoursSelected && S.SelectedContours == 1;
      items.push_back(Item("Cu&t", contoursSelected, C::Cut));
      items.push_back(Item("Cop&y", contoursSelected, C::Copy));
      items.push_back(Item("Paste", paste, C::Paste));
      items.push_back(Separator());
      items.push_back(Item("&Delete", contoursSelected, C::Delete));
      items.push_back(Item("&Change Direction", contoursSelected, C::ChangeDirection));
      TEditMenuItem order = Item("&Order", one, C::None);
      order.SubItems = {Item("Bring to Fron&t", one, C::BringToFront), Item("Send to Bac&k", one, C::SendToBack),
                        Item("Bring &Forward", one, C::BringForward), Item("Send &Backward", one, C::SendBackward)};
      items.push_back(order);
      items.push_back(Separator());
      items.push_back(Item("Add Bounding &Guidelines", contoursSelected, C::AddGuidelines));
      items.push_back(Separator());
      items.push_back(Item("Ne&w Contour...", true, C::NewContour));
      items.push_back(Item("&Import Image...", S.ImageImport, C::ImportImage));
      break;
    }
    case TEditMenu::Glyphs: {
      const bool members = S.GlyphKind == okComposite && S.SelectedMembers > 0;
      items.push_back(Item("Paste", paste, C::Paste));
      items.push_back(Separator());
      items.push_back(Item("Add...", S.MemberDialog, C::AddMember));
      items.push_back(Item("&Delete", members, C::Delete));
      items.push_back(Item("Jump to Glyph Member", members && S.SelectedMembers == 1, C::JumpToMember));
      items.push_back(Item("Add Bounding &Guidelines", members, C::AddGuidelines));
      items.push_back(Separator());
      items.push_back(Item("&Properties...", S.PropertiesDialog && S.MemberCount > 0, C::Properties));
      break;
    }
    case TEditMenu::Empty: {
      // An empty glyph has no contours to cut or copy.
      items.push_back(Item("Cu&t", false, C::Cut));
      items.push_back(Item("Cop&y", false, C::Copy));
      items.push_back(Item("Paste", paste, C::Paste));
      items.push_back(Separator());
      items.push_back(Item("Add Composite Glyph Member...", S.MemberDialog, C::AddMember));
      items.push_back(Item("New Contour...", true, C::NewContour));
      items.push_back(Item("&Import Image...", S.ImageImport, C::ImportImage));
      break;
    }
  }
  return items;
}

}  // namespace tsy

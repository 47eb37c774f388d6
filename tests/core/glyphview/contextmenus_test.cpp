// The glyph edit window's context menus as data: which menu, the history
// captions, the Paste rule, and the enabled items for real selections and
// clipboard contents.
#include "glyphview/contextmenus.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>

#include "core/document/glyphcommands_support.h"
#include "document/clipboardcommands.h"

namespace tsy {
namespace {

// Only the address of this constant is used, as the identity of the edit window that subscribes to
// a glyph and owns its selection.
const int kWindow = 0;

// Searches depth-first and returns the first item whose caption matches exactly, including its
// '&', or nullptr when no item at any depth matches.
const TEditMenuItem* Find(const std::vector<TEditMenuItem>& Items, const std::string& Caption) {
  for (const TEditMenuItem& i : Items) {
    if (i.Caption == Caption) return &i;
    // An item's own caption is tested before its submenu, so a parent wins over a child with the
    // same caption.
    if (const TEditMenuItem* sub = Find(i.SubItems, Caption)) return sub;
  }
  return nullptr;
}

// The captions of the enabled items (submenus included), in menu order.
std::vector<std::string> Enabled(const std::vector<TEditMenuItem>& Items) {
  // A submenu's captions follow their parent's, so the order is the menu's pre-order; a disabled
  // parent's enabled children are still listed.
  std::vector<std::string> out;
  for (const TEditMenuItem& i : Items) {
    if (i.Enabled) out.push_back(i.Caption);
    for (const std::string& s : Enabled(i.SubItems)) out.push_back(s);
  }
  return out;
}

// Alt+letter in a context menu reaches one item: no two items of a menu (or
// of one of its submenus) share their underlined letter, whatever is enabled.
TEST(EditMenus, NoTwoItemsShareALetter) {
  // All three history commands are available and named, so each history item is built with its
  // full caption and underlined letter.
  TEditMenuState s;
  s.CanUndo = s.CanRedo = s.CanRepeat = true;
  s.UndoName = s.RedoName = s.RepeatName = "Glyph $0001 - Move";
  // A lambda cannot call itself by name, so std::function holds it; each submenu is checked as its
  // own scope, which lets a letter repeat between a menu and its submenu.
  std::function<void(const std::vector<TEditMenuItem>&, const std::string&)> check =
      [&](const std::vector<TEditMenuItem>& Items, const std::string& Where) {
        std::map<char, std::string> used;
        for (const TEditMenuItem& i : Items) {
          check(i.SubItems, Where + "/" + i.Caption);
          const size_t at = i.Caption.find('&');
          // The letter is the character after the first '&'; a caption without '&', or ending in
          // one, has no letter and is skipped.
          if (at == std::string::npos || at + 1 >= i.Caption.size()) continue;
          // Casting to unsigned char keeps tolower defined for any byte, and lowering makes 'A'
          // and 'a' one letter.
          const char letter = char(std::tolower(static_cast<unsigned char>(i.Caption[at + 1])));
          // emplace leaves the map unchanged and returns false when the letter is already taken;
          // the message then names the caption stored first.
          EXPECT_TRUE(used.emplace(letter, i.Caption).second)
              << Where << ": " << used[letter] << " and " << i.Caption << " share " << letter;
        }
      };
  for (TEditMenu menu : {TEditMenu::Glyphs, TEditMenu::Empty, TEditMenu::Contours, TEditMenu::Points})
    check(BuildEditMenu(menu, s), EditMenuName(menu));
}

TEST(EditMenus, MenuByKindAndMode) {
  // A composite gets the glyphs menu even in point mode, and an empty glyph gets its own menu;
  // only a simple glyph's menu follows the mode.
  EXPECT_STREQ(EditMenuName(ChooseEditMenu(okComposite, emPoint)), "pmGlyphs");
  EXPECT_STREQ(EditMenuName(ChooseEditMenu(okEmpty, emPoint)), "pmEmpty");
  EXPECT_STREQ(EditMenuName(ChooseEditMenu(okSimple, emContour)), "pmContours");
  EXPECT_STREQ(EditMenuName(ChooseEditMenu(okSimple, emPoint)), "pmPoints");
}

TEST(EditMenus, HistoryCaptionsAndHints) {
  // Enabled with a name: the caption is '&', the verb, a space and the name; the hint is the same
  // text without the '&'.
  const TEditMenuItem undo = HistoryMenuItem("Undo", true, "Glyph $0002 - Move Contours", TEditMenuCommand::Undo);
  EXPECT_EQ(undo.Caption, "&Undo Glyph $0002 - Move Contours");
  EXPECT_EQ(undo.Hint, "Undo Glyph $0002 - Move Contours");
  EXPECT_TRUE(undo.Enabled);
  // Disabled with an empty name: the caption is the verb alone and the hint becomes "Can't " plus
  // the verb.
  const TEditMenuItem redo = HistoryMenuItem("Redo", false, "", TEditMenuCommand::Redo);
  EXPECT_EQ(redo.Caption, "&Redo");
  EXPECT_EQ(redo.Hint, "Can't Redo");
  EXPECT_FALSE(redo.Enabled);
  EXPECT_EQ(HistoryMenuItem("Repeat", false, "", TEditMenuCommand::Repeat).Hint, "Can't Repeat");

  // From a real history: the level just recorded, in every menu.
  TTrueTypeFontManager m;
  tsytest::BuildCommandFont(m);
  m.EditWindows().Subscribe(&kWindow, 2, [](TGlyphNotification) {});
  m.EditWindows().SelectContour(&kWindow, 2, 0);
  // One move records one undo level, named from glyph 2 and "Move Contours"; nothing has been
  // undone, so Redo stays disabled.
  m.MoveContours(2, 10, 0);
  TMemoryClipboard clip;
  // The state is read from the font's history and this window's selection; the clipboard here is
  // empty.
  const TEditMenuState s = EditMenuStateOf(m, &kWindow, 2, clip);
  for (TEditMenu menu : {TEditMenu::Points, TEditMenu::Contours, TEditMenu::Glyphs, TEditMenu::Empty}) {
    const auto items = BuildEditMenu(menu, s);
    ASSERT_NE(Find(items, "&Undo " + m.GlyphUndoName(2, "Move Contours")), nullptr) << EditMenuName(menu);
    // The Repeat item underlines its 'e', so its caption is built differently from Undo and Redo.
    ASSERT_NE(Find(items, "Rep&eat " + m.History().RepeatCaption()), nullptr);
    EXPECT_FALSE(Find(items, "&Redo")->Enabled);
  }
}

// Read from the table: a simple glyph pastes contours or a picture but never a glyph selection, an
// empty glyph pastes contours or a same-font selection, a composite pastes only a same-font
// selection, and an empty clipboard pastes nothing.
TEST(EditMenus, PasteRule) {
  struct TCase {
    int Kind;
    bool Contours, Picture, Selection, SameFont;
    bool Expected;
  } cases[] = {
      {okSimple, true, false, false, false, true},   {okSimple, false, true, false, false, true},
      {okSimple, false, false, true, true, false},   {okEmpty, false, false, true, true, true},
      {okEmpty, true, false, false, false, true},    {okComposite, true, true, false, false, false},
      {okComposite, false, false, true, true, true}, {okComposite, false, false, true, false, false},
      {okEmpty, false, false, false, false, false},
  };
  for (const TCase& c : cases) {
    TEditMenuState s;
    s.GlyphKind = c.Kind;
    s.ClipboardContours = c.Contours;
    s.ClipboardPicture = c.Picture;
    s.ClipboardGlyphSelection = c.Selection;
    s.ClipboardSameFont = c.SameFont;
    EXPECT_EQ(EditMenuPasteEnabled(s), c.Expected) << c.Kind << c.Contours << c.Picture << c.Selection << c.SameFont;
  }
}

// The font gets identification 1111, unlike the 2222 given to the second font below, so a
// clipboard filled from each can be told apart as same-font or foreign.
struct TMenuFixture {
  TTrueTypeFontManager M;
  TMemoryClipboard Clip;
  TMenuFixture() {
    tsytest::BuildCommandFont(M);
    M.Font().FontIdentification = 1111;
  }
  void Open(int G, uint8_t Mode) {
    M.EditWindows().Subscribe(&kWindow, G, [](TGlyphNotification) {});
    M.EditWindows().SetEditMode(&kWindow, G, Mode);
  }
  std::vector<TEditMenuItem> Menu(int G) {
    const TEditMenuState s = EditMenuStateOf(M, &kWindow, G, Clip);
    // The menu is chosen from the kind and mode in the state itself, as the window would choose
    // it.
    return BuildEditMenu(ChooseEditMenu(s.GlyphKind, s.EditMode), s);
  }
};

using TNames = std::vector<std::string>;

// Join is offered only for two points on different contours and Split only for two on one contour;
// guidelines need one or two points.
TEST(EditMenus, PointsMenuFollowsThePointSelection) {
  struct TCase {
    const char* Label;
    std::vector<TPointSelectionItem> Points;
    TNames Enabled;
  } cases[] = {
      {"nothing", {}, {"Ne&w Contour..."}},
      {"one point",
       {{0, 1}},
       {"&Add Points", "&Delete", "&On Curve", "O&ff Curve", "First Poi&nt", "Add &Guideline(s)", "Ne&w Contour..."}},
      {"two on different contours",
       {{0, 1}, {1, 0}},
       {"&Add Points", "&Delete", "&On Curve", "O&ff Curve", "&Join Contours", "Add &Guideline(s)", "Ne&w Contour..."}},
      {"two on one contour",
       {{1, 0}, {1, 2}},
       {"&Add Points", "&Delete", "&On Curve", "O&ff Curve", "&Split Contour", "Add &Guideline(s)", "Ne&w Contour..."}},
      {"three", {{0, 0}, {0, 1}, {1, 1}}, {"&Add Points", "&Delete", "&On Curve", "O&ff Curve", "Ne&w Contour..."}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    // A fresh fixture per case keeps selections from piling up across cases.
    TMenuFixture f;
    f.Open(2, emPoint);
    for (const TPointSelectionItem& p : c.Points) f.M.EditWindows().SelectPoint(&kWindow, 2, p.Contour, p.Point);
    // The whole ordered list is compared, so an extra enabled item or a change of order also
    // fails.
    EXPECT_EQ(Enabled(f.Menu(2)), c.Enabled);
  }
}

TEST(EditMenus, PointsMenuPasteNeedsContourDataNotAForeignGlyphSelection) {
  TMenuFixture f;
  f.Open(2, emPoint);
  TTrueTypeFontManager other;
  tsytest::BuildCommandFont(other);
  other.Font().FontIdentification = 2222;
  other.SelectedGlyphs().SetSelected(1, true);
  CopyGlyphs(other, f.Clip);  // a glyph selection from another font only
  // This confirms the clipboard really holds the foreign selection, so the disabled Paste below is
  // not just an empty clipboard.
  ASSERT_TRUE(f.Clip.HasFormat(clipfmt::GlyphSelection));
  EXPECT_FALSE(Find(f.Menu(2), "Paste")->Enabled);

  // The other font needs its own subscription for the same window address before it can select
  // contour 1 of glyph 2.
  other.EditWindows().Subscribe(&kWindow, 2, [](TGlyphNotification) {});
  other.EditWindows().SelectContour(&kWindow, 2, 1);
  CopyContours(other, &kWindow, 2, f.Clip);  // contour data, from any font
  EXPECT_TRUE(Find(f.Menu(2), "Paste")->Enabled);
  EXPECT_FALSE(Find(f.Menu(2), "Cu&t")->Enabled) << "cut works on contours, not in point mode";
  EXPECT_FALSE(Find(f.Menu(2), "&Import Image...")->Enabled) << "no image import in this program yet";
}

TEST(EditMenus, ContoursGlyphsAndEmptyMenus) {
  TMenuFixture f;
  f.Open(2, emContour);
  // With no contour selected, only New Contour is enabled.
  EXPECT_EQ(Enabled(f.Menu(2)), (TNames{"Ne&w Contour..."}));
  f.M.EditWindows().SelectContour(&kWindow, 2, 1);
  EXPECT_EQ(Enabled(f.Menu(2)),
            (TNames{"Cu&t", "Cop&y", "&Delete", "&Change Direction", "&Order", "Bring to Fron&t", "Send to Bac&k",
                    "Bring &Forward", "Send &Backward", "Add Bounding &Guidelines", "Ne&w Contour..."}));
  // Adding contour 0 makes two contours selected.
  f.M.EditWindows().SelectContour(&kWindow, 2, 0);
  EXPECT_FALSE(Find(f.Menu(2), "&Order")->Enabled) << "ordering takes exactly one contour";
  EXPECT_TRUE(Find(f.Menu(2), "&Change Direction")->Enabled);

  // A composite: members, and glyphs copied from this same font paste.
  f.Open(3, emContour);
  // A composite with no member selected and an empty clipboard enables nothing, not even New
  // Contour.
  EXPECT_EQ(Enabled(f.Menu(3)), TNames{});
  f.M.EditWindows().SelectMember(&kWindow, 3, 0);
  f.M.SelectedGlyphs().SetSelected(5, true);
  // Glyph 5 is copied from this same font, which is what lets the composite's Paste turn on.
  CopyGlyphs(f.M, f.Clip);
  // Jump to Glyph Member needs exactly one selected member; selecting member 1 as well below turns
  // it off.
  EXPECT_EQ(Enabled(f.Menu(3)), (TNames{"Paste", "&Delete", "Jump to Glyph Member", "Add Bounding &Guidelines"}));
  EXPECT_FALSE(Find(f.Menu(3), "&Properties...")->Enabled) << "the properties dialog is not built";
  f.M.EditWindows().SelectMember(&kWindow, 3, 1);
  EXPECT_FALSE(Find(f.Menu(3), "Jump to Glyph Member")->Enabled);

  // An empty glyph: never cut or copy; paste of the same font's glyphs.
  f.Open(0, emPoint);
  // The clipboard still holds the same-font glyph copied for the composite, so Paste is enabled
  // here; this menu's New Contour caption carries no '&'.
  const auto empty = f.Menu(0);
  EXPECT_EQ(Enabled(empty), (TNames{"Paste", "New Contour..."}));
  // The item exists, but since it is missing from the enabled list it is disabled.
  ASSERT_NE(Find(empty, "Add Composite Glyph Member..."), nullptr);
}

}  // namespace
}  // namespace tsy

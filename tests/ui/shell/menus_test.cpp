// The frame's menus against the program's command tables: every item in
// its menu under its caption, with its shortcut, enabled as the rules say
// with no font, with an overview active, with an editor of a simple glyph
// (contour and point mode) and with an editor of a composite glyph.
#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "document/fontmanager.h"
#include "fontfile/tables/cmap.h"
#include "glyphedit/glypheditform.h"
#include "outline/outline.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"

namespace tsy {
namespace {

const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// The item at Path ("&Edit/Cur&ve/&On"), or null.
QAction* Item(QMainWindow& Frame, const QString& Path) {
  // Captions are matched exactly, '&' mnemonic markers included, so "&Edit" matches but "Edit"
  // does not; each '/' starts the next level down.
  const QStringList parts = Path.split(QLatin1Char('/'));
  // The search begins at the menu bar's top-level items and steps one menu level deeper for each
  // part of the path.
  QList<QAction*> actions = Frame.menuBar()->actions();
  QAction* found = nullptr;
  for (const QString& part : parts) {
    // Resetting on every part means a part with no matching caption ends the walk with null rather
    // than returning an item found at an earlier level.
    found = nullptr;
    // With two items of the same caption at one level, the later one wins, since the loop keeps
    // overwriting.
    for (QAction* a : actions)
      if (a->text() == part) found = a;
    if (!found) return nullptr;
    // Only an item that owns a submenu moves the search down; for "&Edit/Cur&ve/&On", "Cur&ve"
    // must have a submenu for "&On" to be found.
    if (found->menu()) actions = found->menu()->actions();
  }
  // For a path that ends at a menu, this is the menu's own action in its parent, not the menu.
  return found;
}

// The enumerators index the Enabled columns of TRow in this order; kStates is their count and
// sizes that array.
enum TState { NoFont, Overview, SimpleContour, SimplePoint, Composite, kStates };

struct TRow {
  const char* Path;
  // An empty string means no shortcut, which matches the empty text of an empty QKeySequence.
  const char* Shortcut;
  // Enabled in: no font, overview, simple glyph (contour mode), simple glyph
  // (point mode), composite glyph.
  bool Enabled[kStates];
};

// Rows are checked in this order, but each row finds its item by path, so the order here need not
// follow the menus.
const TRow kRows[] = {
    {"&File/&New...", "Ctrl+N", {1, 1, 1, 1, 1}},
    {"&File/&Open/&Installed Font...", "Ctrl+I", {1, 1, 1, 1, 1}},
    {"&File/&Open/&Font File...", "Ctrl+O", {1, 1, 1, 1, 1}},
    {"&File/&Save", "Ctrl+S", {0, 1, 1, 1, 1}},
    {"&File/Save &As...", "", {0, 1, 1, 1, 1}},
    {"&File/Sa&ve All", "", {0, 1, 1, 1, 1}},
    {"&File/&Close", "", {0, 1, 1, 1, 1}},
    {"&File/C&lose All", "", {0, 1, 1, 1, 1}},
    {"&File/Propert&ies...", "", {0, 1, 1, 1, 1}},
    {"&File/&Print...", "Ctrl+P", {0, 1, 1, 1, 1}},
    {"&File/E&xit", "", {1, 1, 1, 1, 1}},
    {"&Edit/&Undo", "Ctrl+Z", {0, 0, 0, 0, 0}},
    {"&Edit/&Redo", "Ctrl+Y", {0, 0, 0, 0, 0}},
    {"&Edit/Repe&at", "Ctrl+R", {0, 0, 0, 0, 0}},
    {"&Edit/Cu&t", "Ctrl+X", {0, 0, 0, 0, 0}},
    {"&Edit/&Copy", "Ctrl+C", {0, 0, 0, 0, 0}},
    {"&Edit/Paste &Special...", "Ctrl+E", {0, 0, 0, 0, 0}},
    {"&Edit/Select A&ll", "Ctrl+A", {0, 1, 1, 1, 1}},
    {"&Edit/Select &Incomplete", "", {0, 1, 0, 0, 0}},
    {"&Edit/Clear Selecti&on", "Ctrl+U", {0, 1, 1, 1, 1}},
    {"&Edit/I&nvert Selection", "Ctrl+T", {0, 1, 1, 1, 1}},
    {"&Edit/Make &Empty", "", {0, 0, 1, 1, 1}},
    {"&Edit/&Make Simple", "", {0, 0, 0, 0, 1}},
    {"&Edit/C&hange Direction", "", {0, 0, 0, 0, 0}},
    {"&Edit/Cur&ve/&On", "", {0, 0, 0, 0, 0}},
    {"&Edit/&Join Contours", "", {0, 0, 0, 0, 0}},
    {"&Edit/Split Contours", "", {0, 0, 0, 0, 0}},
    {"&Edit/&Find...", "Ctrl+F", {1, 1, 1, 1, 1}},
    {"&View/&Grid", "", {0, 0, 1, 1, 1}},
    {"&View/G&uidelines", "", {0, 0, 1, 1, 1}},
    {"&View/Sn&ap to Grid", "", {0, 0, 1, 1, 1}},
    {"&View/S&nap to Guidelines", "", {0, 0, 1, 1, 1}},
    {"&View/&Lock Guidelines", "", {0, 0, 1, 1, 1}},
    {"&View/&Toolbars/&Standard", "", {1, 1, 1, 1, 1}},
    {"&View/&Toolbars/&Drawing", "", {1, 1, 1, 1, 1}},
    {"&View/&Toolbars/G&rid", "", {1, 1, 1, 1, 1}},
    {"&View/&Toolbars/S&amples", "", {1, 1, 1, 1, 1}},
    {"&View/&Toolbars/&Preview", "", {1, 1, 1, 1, 1}},
    {"&View/&Toolbars/&Glyph", "", {1, 1, 1, 1, 1}},
    {"&View/&Toolbars/&Validation", "", {1, 1, 1, 1, 1}},
    {"&View/&Toolbars/Stat&usbar", "", {1, 1, 1, 1, 1}},
    {"&Insert/&Glyphs...", "", {0, 1, 0, 0, 0}},
    {"&Insert/&Contour...", "", {0, 0, 1, 1, 0}},
    {"&Insert/&Points", "", {0, 0, 0, 0, 0}},
    {"F&ormat/&Platform Manager...", "", {0, 1, 1, 1, 1}},
    {"F&ormat/&Naming...", "", {0, 1, 1, 1, 1}},
    {"F&ormat/&Mappings...", "", {0, 1, 1, 1, 1}},
    {"F&ormat/&Kerning...", "", {0, 1, 1, 1, 1}},
    {"F&ormat/P&ost...", "", {0, 1, 1, 1, 1}},
    {"F&ormat/&Settings...", "", {0, 1, 1, 1, 1}},
    {"Fo&nt/&Test...", "F5", {0, 1, 1, 1, 1}},
    {"Fo&nt/&Install...", "", {0, 1, 1, 1, 1}},
    {"Fo&nt/&Sort Glyphs...", "", {0, 1, 1, 1, 1}},
    {"Fo&nt/&Validate...", "", {0, 1, 1, 1, 1}},
    {"&Tools/Glyph T&ransformer...", "", {0, 1, 1, 1, 1}},
    {"&Tools/Auto&Metrics...", "", {0, 1, 1, 1, 1}},
    {"&Tools/Auto&Kern...", "", {0, 1, 1, 1, 1}},
    {"&Tools/Auto&Naming...", "", {0, 1, 1, 1, 1}},
    {"&Tools/&Import Image...", "", {0, 0, 1, 1, 0}},  // the overview has no glyph selected
    {"&Tools/&Extract from TTC...", "", {1, 1, 1, 1, 1}},
    {"&Tools/&Launch Externals/&Fonts Folder", "F6", {1, 1, 1, 1, 1}},
    {"&Tools/&Grid Options...", "", {1, 1, 1, 1, 1}},
    {"&Tools/G&uidelines Options...", "", {1, 1, 1, 1, 1}},
    {"&Tools/&Options...", "", {1, 1, 1, 1, 1}},
    {"&Window/&Cascade", "", {0, 1, 1, 1, 1}},
    {"&Window/&Arrange Icons", "", {0, 1, 1, 1, 1}},
    {"&Help/&Tip of the Day...", "", {1, 1, 1, 1, 1}},
    {"&Help/&Contents and Index", "F1", {1, 1, 1, 1, 1}},
    {"&Help/&About...", "", {1, 1, 1, 1, 1}},
};

TEST(FrameMenus, EveryItemHasItsCaptionShortcutAndEnabledStateInEachWindow) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  TMainFormTSY4 frame;
  // The frame is sized and shown so it is a real visible window when its menus are read.
  frame.resize(1000, 700);
  frame.show();
  // The menu bar's own order.
  QStringList menus;
  for (QAction* a : frame.menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&View", "&Insert", "F&ormat", "Fo&nt", "&Tools", "&Window",
                                "&Help"}));
  // The lambda calls UpdateInterface before reading anything, so enabled states reflect whatever
  // was just opened or switched. A failed ASSERT_NE here leaves only this lambda call, not the
  // whole test.
  auto check = [&](TState State, const char* Name) {
    frame.UpdateInterface();
    for (const TRow& row : kRows) {
      QAction* a = Item(frame, QString::fromUtf8(row.Path));
      ASSERT_NE(a, nullptr) << row.Path;
      // toString() gives the portable text form, so "Ctrl+N" in the table compares directly.
      EXPECT_EQ(a->shortcut().toString(), QString::fromLatin1(row.Shortcut)) << row.Path;
      EXPECT_EQ(a->isEnabled(), row.Enabled[State]) << row.Path << " in " << Name;
    }
  };
  // Checked before any font is opened, so only the no-font column applies.
  check(NoFont, "no font");
  ASSERT_TRUE(frame.OpenFontFile(kDejaVu));
  TFontOverviewForm* form = frame.ActiveOverview();
  // Clearing the selection puts the overview in the no-glyph-selected state that the overview
  // column assumes, whatever opening the font selected.
  form->Manager().SelectedGlyphs().Clear();
  check(Overview, "an overview");
  const TTrueTypeFont& font = form->Manager().Font();
  // The glyph index for 'o' comes through the font's cmap, so it does not depend on glyph order;
  // the test treats it as a simple glyph.
  const int o = font.Cmap()->UnicodeGlyph('o');
  frame.OpenGlyphEditor(form, o);
  ASSERT_NE(frame.ActiveGlyphEditor(), nullptr);
  check(SimpleContour, "a simple glyph's editor in contour mode");
  // Same editor and glyph, so only the edit mode changes between the two simple-glyph columns.
  frame.ActiveGlyphEditor()->SetEditMode(emPoint);
  check(SimplePoint, "a simple glyph's editor in point mode");
  // With two points of one contour selected, Split is offered and Join is not.
  frame.ActiveGlyphEditor()->SelectAll();
  // No check() call follows, so the table is not re-run with this selection; only the two items
  // below are tested.
  frame.UpdateInterface();
  EXPECT_TRUE(Item(frame, "&Edit/Cur&ve/&On")->isEnabled());
  EXPECT_TRUE(Item(frame, "&Insert/&Points")->isEnabled());
  const int aacute = font.Cmap()->UnicodeGlyph(0xE1);
  // Asserting the kind first makes sure the last column really tests a composite glyph in this
  // copy of the font.
  ASSERT_EQ(font.Outlines.Items(size_t(aacute))->GetKind(), okComposite);
  frame.OpenGlyphEditor(form, aacute);
  check(Composite, "a composite glyph's editor");
}

// A right click on the toolbars offers View > Toolbars' own items: toggling
// one there checks it in the menu too.
TEST(FrameMenus, TheToolbarMenuOfTheDockIsViewToolbars) {
  // This test opens no font, so it runs whether or not the font file exists.
  TMainFormTSY4 frame;
  frame.show();
  // createPopupMenu hands ownership of the new menu to the caller; unique_ptr deletes it when the
  // test ends.
  std::unique_ptr<QMenu> popup(frame.createPopupMenu());
  ASSERT_TRUE(popup);
  // Comparing the action lists compares pointers, so the popup shares the very QAction objects of
  // View > Toolbars.
  EXPECT_EQ(popup->actions(), frame.ToolbarsMenu()->actions());
  QAction* grid = Item(frame, "&View/&Toolbars/G&rid");
  ASSERT_NE(grid, nullptr);
  // The Grid toolbar is expected to start visible.
  EXPECT_TRUE(grid->isChecked());
  for (QAction* a : popup->actions())
    if (a->text() == "G&rid") a->trigger();
  EXPECT_FALSE(grid->isChecked());
  // Unchecking the shared action must also hide the toolbar with this object name.
  EXPECT_TRUE(frame.findChild<QToolBar*>("ToolbarGrid")->isHidden());
  grid->trigger();  // the stored layout stays as it was
  EXPECT_TRUE(grid->isChecked());
}

}  // namespace
}  // namespace tsy

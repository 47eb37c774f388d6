// The glyph edit window's ways into the glyph and composite dialogs, driven
// as a user drives them: a double click on a member, the context menus'
// items clicked in the open menu, Alt+Enter, and the frame's Insert >
// "G&lyph..." with its toolbar button. Each dialog is answered through the
// table dialogs' runner; what it recorded shows which glyph and which
// member it was opened for.
#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "application/tsyapplication.h"
#include "controls/extendedspinedit.h"
#include "dialogs/compositeglyphpropertiesform.h"
#include "dialogs/glyphpropertiesform.h"
#include "dialogs/selectcompositeglyphmemberform.h"
#include "document/fontmanager.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/hmtx.h"
#include "glyphedit/glypheditform.h"
#include "settings/registrysettings.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"
#include "support/fontbuilder.h"
#include "support/fontfixtures.h"
#include "support/mouse.h"

namespace tsy {
namespace {

constexpr int kSquare = 0, kPair = 1, kEmpty = 2, kHollow = 3;

// Glyph 0: a 200 x 200 square; glyph 1: a composite of two squares, the
// second 400 units to the right; glyph 2: empty; glyph 3: a composite
// without members.
struct TDialogWindow {
  TTrueTypeFontManager Manager;
  QPointer<TGlyphEditForm> Form;

  explicit TDialogWindow(int Glyph) {
    TRegistrySettings::Instance().SetValueHexadecimal(true);
    TRegistrySettings::Instance().SetAutoFitGlyphInWindow(true);
    const tsytest::Bytes bytes = tsytest::BuildSfnt(tsytest::MinimalFontTables());
    TReadOnlyStream s(bytes.data(), bytes.size());
    Manager.Font().LoadFromStream(s);
    Manager.SetFileName("/tmp/Squares.ttf");
    Manager.InsertGlyphs(3, TTrueTypeFontManager::ipAfterLast);
    Manager.History().Clear();
    auto square = std::make_unique<TOutlineSimple>();
    TContour c;
    c.Points = {{0, 0}, {0, 200}, {200, 200}, {200, 0}};
    square->Contours = {c};
    square->UpdateBounds();
    Manager.Font().Outlines.SetOutline(kSquare, std::move(square));
    auto pair = std::make_unique<TOutlineComposite>();
    pair->Members.resize(2);
    pair->Members[0].GlyphIndex = kSquare;
    pair->Members[1].GlyphIndex = kSquare;
    pair->Members[1].OffsetX = 400;
    Manager.Font().Outlines.SetOutline(kPair, std::move(pair));
    Manager.Font().Outlines.SetOutline(kHollow, std::make_unique<TOutlineComposite>());
    Manager.Font().Outlines.ResolveReferences();
    Manager.Font().Outlines.Items(kPair)->UpdateBounds();
    Manager.Font().Hmtx()->SetLeftSideBearing(kSquare, 0);
    Manager.Font().Hmtx()->SetAdvanceWidth(kSquare, 300);
    Manager.Font().Hmtx()->SetLeftSideBearing(kPair, 0);
    Manager.Font().Hmtx()->SetAdvanceWidth(kPair, 700);
    Form = new TGlyphEditForm(Manager, Glyph);
    Form->resize(434, 434);
    Form->show();
    QCoreApplication::processEvents();
  }
  ~TDialogWindow() { delete Form.data(); }

  QPoint At(double X, double Y) const {
    const TIntPoint p = Form->View().FontToScreen(X, Y);
    return {p.X, p.Y};
  }
  const TOutlineComposite& Pair() const {
    return dynamic_cast<const TOutlineComposite&>(*Manager.Font().Outlines.Items(kPair));
  }
  // Opens the context menu at At as a right click does and gives the item
  // Text of the menu that opened.
  QAction* MenuItem(QPoint At, const QString& Text, QMenu** Menu) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, At, Form->PaintBox()->mapToGlobal(At));
    QCoreApplication::sendEvent(Form, &event);
    *Menu = nullptr;
    for (QMenu* m : Form->findChildren<QMenu*>())
      if (m->isVisible()) *Menu = m;
    return *Menu ? Find(*Menu, Text) : nullptr;
  }
  static QAction* Find(QMenu* Menu, const QString& Text) {
    for (QAction* a : Menu->actions())
      if (a->text() == Text) return a;
    return nullptr;
  }
  // Clicks the item in its open menu, as the mouse does.
  static void Click(QMenu* Menu, QAction* Item) {
    QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(Item).center());
  }
};

// What a dialog was opened with: its kind, and for the composite dialog the
// member it showed.
struct TOpened {
  QString Kind;
  int Member = -1;
};

// Answers the dialog the way Act decides (after noting what was opened) and
// presses OK.
template <class TDialog>
test::TPressing Answering(std::vector<TOpened>& Opened, std::function<void(TDialog&)> Act = {}) {
  return test::TPressing([&Opened, Act](QDialog& D) {
    TOpened o{QString::fromLatin1(D.metaObject()->className())};
    if (auto* form = qobject_cast<TCompositeGlyphPropertiesForm*>(&D)) o.Member = form->CurrentMember();
    Opened.push_back(o);
    if (auto* form = qobject_cast<TDialog*>(&D); form && Act) Act(*form);
  });
}

TEST(GlyphEditDialogs, DoubleClickOnAMemberOpensThatMembersProperties) {
  TDialogWindow w(kPair);
  std::vector<TOpened> opened;
  {
    auto pressing = Answering<TCompositeGlyphPropertiesForm>(
        opened, [](TCompositeGlyphPropertiesForm& F) { F.OffsetYField()->setText(QStringLiteral("50")); });
    test::DoubleClick(w.Form->PaintBox(), w.At(500, 100));
  }
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].Kind, "tsy::TCompositeGlyphPropertiesForm");
  EXPECT_EQ(opened[0].Member, 1);
  EXPECT_EQ(w.Pair().Members[1].OffsetY, 50);
  EXPECT_EQ(w.Pair().Members[0].OffsetY, 0);
  EXPECT_EQ(w.Manager.History().UndoCaption(), w.Manager.GlyphUndoName(kPair, "Edit Composite Glyph Properties"));
  EXPECT_EQ(w.Manager.History().UndoList().size(), 1u) << "the double click's presses moved nothing";
  EXPECT_EQ(w.Form->EditState(), 0) << "the window is ready again, not left in a press";

  // The first member, and a double click on nothing: the dialog starts at
  // the first member.
  for (QPoint at : {w.At(100, 100), w.At(300, 100)}) {
    opened.clear();
    test::TPressing cancel([&](QDialog& D) {
      if (auto* form = qobject_cast<TCompositeGlyphPropertiesForm*>(&D)) opened.push_back({"", form->CurrentMember()});
    }, true);
    test::DoubleClick(w.Form->PaintBox(), at);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Member, 0);
  }
  EXPECT_EQ(w.Manager.History().UndoList().size(), 1u);
}

TEST(GlyphEditDialogs, CompositeMenuOpensTheChooserAndTheMembersProperties) {
  TDialogWindow w(kPair);
  std::vector<TOpened> opened;
  QMenu* menu = nullptr;
  // A click selects the second member; "&Properties..." opens the dialog there.
  QTest::mouseClick(w.Form->PaintBox(), Qt::LeftButton, {}, w.At(500, 100));
  QAction* properties = w.MenuItem(w.At(500, 100), QStringLiteral("&Properties..."), &menu);
  ASSERT_NE(properties, nullptr);
  EXPECT_EQ(menu->objectName(), "pmGlyphs");
  EXPECT_TRUE(properties->isEnabled());
  {
    auto pressing = Answering<TCompositeGlyphPropertiesForm>(
        opened, [](TCompositeGlyphPropertiesForm& F) { F.RotationClick(TCompositeGlyphPropertiesForm::ro180); });
    TDialogWindow::Click(menu, properties);
  }
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].Member, 1);
  EXPECT_EQ(w.Pair().Members[1].ScaleX, -1);
  EXPECT_EQ(w.Pair().Members[0].ScaleX, 1);

  // "Add..." opens the chooser for this glyph: the glyph itself is refused,
  // the square is taken and joins as a third member.
  opened.clear();
  QAction* add = w.MenuItem(w.At(300, 100), QStringLiteral("Add..."), &menu);
  ASSERT_NE(add, nullptr);
  EXPECT_TRUE(add->isEnabled());
  bool refusesItself = false;
  {
    auto pressing = Answering<TSelectCompositeGlyphMemberForm>(opened, [&](TSelectCompositeGlyphMemberForm& F) {
      refusesItself = !F.IsAcceptable(kPair);
      F.ChooseCell(kSquare);
    });
    TDialogWindow::Click(menu, add);
  }
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].Kind, "tsy::TSelectCompositeGlyphMemberForm");
  EXPECT_TRUE(refusesItself);
  ASSERT_EQ(w.Pair().Members.size(), 3u);
  EXPECT_EQ(w.Pair().Members[2].GlyphIndex, kSquare);
  EXPECT_EQ(w.Manager.History().UndoCaption(), w.Manager.GlyphUndoName(kPair, "Add Composite Glyph Member"));
}

// Where the items are offered and where not: "&Properties..." wants
// members, the empty glyph's menu adds the first member, a simple glyph's
// menus have neither.
TEST(GlyphEditDialogs, MemberItemsFollowTheGlyphKind) {
  {
    TDialogWindow w(kHollow);
    QMenu* menu = nullptr;
    QAction* properties = w.MenuItem(QPoint(200, 200), QStringLiteral("&Properties..."), &menu);
    ASSERT_NE(properties, nullptr);
    EXPECT_FALSE(properties->isEnabled()) << "a composite without members";
    QAction* add = TDialogWindow::Find(menu, QStringLiteral("Add..."));
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isEnabled());
    menu->close();
  }
  {
    TDialogWindow w(kEmpty);
    std::vector<TOpened> opened;
    QMenu* menu = nullptr;
    QAction* add = w.MenuItem(QPoint(200, 200), QStringLiteral("Add Composite Glyph Member..."), &menu);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(menu->objectName(), "pmEmpty");
    EXPECT_TRUE(add->isEnabled());
    {
      auto pressing = Answering<TSelectCompositeGlyphMemberForm>(
          opened, [](TSelectCompositeGlyphMemberForm& F) { F.ChooseCell(kPair); });
      TDialogWindow::Click(menu, add);
    }
    ASSERT_EQ(opened.size(), 1u);
    const auto* now = dynamic_cast<const TOutlineComposite*>(w.Manager.Font().Outlines.Items(kEmpty));
    ASSERT_NE(now, nullptr) << "the empty glyph became a composite";
    ASSERT_EQ(now->Members.size(), 1u);
    EXPECT_EQ(now->Members[0].GlyphIndex, kPair);
  }
  {
    TDialogWindow w(kSquare);
    QMenu* menu = nullptr;
    for (const char* item : {"Add...", "&Properties...", "Add Composite Glyph Member..."}) {
      EXPECT_EQ(w.MenuItem(QPoint(200, 200), QString::fromLatin1(item), &menu), nullptr) << item;
      if (menu) menu->close();
    }
  }
}

// Alt+Enter opens the glyph's own properties, also on a composite (not the
// members'); Enter alone opens nothing.
TEST(GlyphEditDialogs, AltEnterOpensTheGlyphsProperties) {
  for (int glyph : {kSquare, kPair}) {
    SCOPED_TRACE(glyph);
    TDialogWindow w(glyph);
    const int advance = w.Manager.Font().Hmtx()->AdvanceWidth(glyph);
    std::vector<TOpened> opened;
    {
      auto pressing = Answering<TGlyphPropertiesForm>(
          opened, [](TGlyphPropertiesForm& F) { F.AdvanceWidthField()->setText(QStringLiteral("999")); });
      QTest::keyClick(w.Form, Qt::Key_Return);
      EXPECT_TRUE(opened.empty());
      QTest::keyClick(w.Form, Qt::Key_Return, Qt::AltModifier);
    }
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Kind, "tsy::TGlyphPropertiesForm");
    EXPECT_EQ(w.Manager.Font().Hmtx()->AdvanceWidth(glyph), 999);
    EXPECT_NE(advance, 999);
    EXPECT_EQ(w.Manager.History().UndoCaption(), w.Manager.GlyphUndoName(glyph, "Edit Glyph Properties"));
  }
}

// The frame's Insert > "G&lyph..." and its toolbar button: offered for a
// composite or empty glyph's editor only, and the chooser they open adds to
// that editor's glyph.
TEST(GlyphEditDialogs, InsertGlyphItemAndButtonAddToTheActiveEditorsGlyph) {
  std::vector<QString> errors;
  const TTsyApplication::TErrorDisplay previous =
      TTsyApplication::SetErrorDisplay([&](const QString& M) { errors.push_back(M); });
  TMainFormTSY4 frame;
  frame.resize(1000, 700);
  ASSERT_TRUE(frame.OpenFontFile(test::kDejaVu));
  TFontOverviewForm* overview = frame.ActiveOverview();
  TTrueTypeFontManager& m = overview->Manager();
  const TTableCmap& cmap = *m.Font().Cmap();
  const int aacute = cmap.UnicodeGlyph(0xE1), o = cmap.UnicodeGlyph('o'), space = cmap.UnicodeGlyph(' '),
            b = cmap.UnicodeGlyph('B');

  QAction* item = nullptr;
  for (QAction* a : frame.InsertMenu()->actions())
    if (a->text() == "G&lyph...") item = a;
  ASSERT_NE(item, nullptr);
  QToolButton* button = nullptr;
  for (QToolBar* bar : frame.findChildren<QToolBar*>())
    if (QWidget* w = bar->widgetForAction(item)) button = qobject_cast<QToolButton*>(w);
  ASSERT_NE(button, nullptr) << "the button sits on a toolbar";
  EXPECT_EQ(item->toolTip(), "Add composite glyph member");

  frame.UpdateInterface();
  EXPECT_FALSE(item->isEnabled()) << "the overview is active";
  frame.OpenGlyphEditor(overview, o);
  frame.UpdateInterface();
  EXPECT_FALSE(item->isEnabled()) << "a simple glyph";
  EXPECT_FALSE(button->isEnabled());

  std::vector<TOpened> opened;
  frame.OpenGlyphEditor(overview, aacute);
  frame.UpdateInterface();
  ASSERT_TRUE(button->isEnabled());
  {
    auto pressing = Answering<TSelectCompositeGlyphMemberForm>(
        opened, [&](TSelectCompositeGlyphMemberForm& F) { F.ChooseCell(b); });
    QTest::mouseClick(button, Qt::LeftButton);
  }
  ASSERT_EQ(opened.size(), 1u);
  const auto* composite = dynamic_cast<const TOutlineComposite*>(m.Font().Outlines.Items(size_t(aacute)));
  ASSERT_NE(composite, nullptr);
  ASSERT_EQ(composite->Members.size(), 3u);
  EXPECT_EQ(composite->Members[2].GlyphIndex, b);

  frame.OpenGlyphEditor(overview, space);
  frame.UpdateInterface();
  ASSERT_TRUE(item->isEnabled()) << "an empty glyph";
  {
    auto pressing = Answering<TSelectCompositeGlyphMemberForm>(
        opened, [&](TSelectCompositeGlyphMemberForm& F) { F.ChooseCell(b); });
    item->trigger();
  }
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(m.Font().Outlines.Items(size_t(space))->GetKind(), okComposite);
  EXPECT_EQ(m.History().UndoCaption(), m.GlyphUndoName(space, "Add Composite Glyph Member"));
  TTsyApplication::SetErrorDisplay(previous);
  EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

}  // namespace
}  // namespace tsy

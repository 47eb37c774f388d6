// The glyph edit window's keyboard, context menus and drops, driven by QTest
// events on a real window: what reaches the font, the undo names, and the
// menus' items and enabled states.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "document/fontmanager.h"
#include "document/sampleglyphdrag.h"
#include "fontfile/tables/hmtx.h"
#include "glyphedit/glypheditform.h"
#include "outline/guidelines.h"
#include "settings/registrysettings.h"
#include "squarefont.h"
#include "support/fontbuilder.h"
#include "support/screenshot.h"

namespace tsy {
namespace {

// Glyph 0: a square with a square hole; glyph 1: a composite of glyph 0;
// glyph 2: empty. The window shows glyph 0 in contour mode.
struct TCommandWindow {
  TTrueTypeFontManager Manager;
  QPointer<TGlyphEditForm> Form;

  // The registry and guideline settings are shared singletons, so each fixture resets the ones the
  // checks depend on: hexadecimal values for the "$0000" in undo names and captions, auto-fit for
  // a repeatable view, and no guidelines left over from earlier tests.
  TCommandWindow() {
    TRegistrySettings::Instance().SetValueHexadecimal(true);
    TRegistrySettings::Instance().SetAutoFitGlyphInWindow(true);
    TGuideLineSettings::AccessInstance(1)->ClearAll();
    // An empty clipboard keeps Paste disabled until a test copies something, as the first
    // context-menu check expects.
    QGuiApplication::clipboard()->clear();
    tsytest::LoadSquareFont(Manager);
    // Adds glyphs 1 and 2 of the layout above; clearing the history right after keeps this
    // insertion out of the undo list, so Levels() counts only the test's own commands.
    Manager.InsertGlyphs(2, TTrueTypeFontManager::ipAfterLast);
    Manager.History().Clear();
    Manager.Font().Outlines.SetOutline(0, tsytest::SquareWithHole());
    // The composite's single member refers to glyph 0; references are resolved before UpdateBounds
    // so the composite's bounds can come from the resolved member.
    auto composite = std::make_unique<TOutlineComposite>();
    composite->Members.resize(1);
    composite->Members[0].GlyphIndex = 0;
    Manager.Font().Outlines.SetOutline(1, std::move(composite));
    Manager.Font().Outlines.ResolveReferences();
    Manager.Font().Outlines.Items(1)->UpdateBounds();
    Manager.Font().Hmtx()->SetLeftSideBearing(0, 50);
    Form = new TGlyphEditForm(Manager, 0);
    Form->resize(434, 434);
    Form->show();
    // Lets show and the first layout finish before any key or mouse event is sent.
    QCoreApplication::processEvents();
  }
  // Runs before the members are destroyed, so the window goes while the font manager it was built
  // on still exists; the QPointer is null if the window was already deleted, and deleting null
  // does nothing.
  ~TCommandWindow() { delete Form.data(); }

  // A reference dynamic_cast throws std::bad_cast if glyph 0 is no longer simple, so a wrong
  // outline kind fails the test instead of being read.
  const TOutlineSimple& Simple() const {
    return dynamic_cast<const TOutlineSimple&>(*Manager.Font().Outlines.Items(0));
  }
  // Asks the manager's edit-window registry for this window's selected contours in its current
  // glyph and copies the indices out in the selection's order.
  std::vector<int32_t> Contours() {
    TContourSelection s;
    Manager.EditWindows().GetContours(Form, Form->Glyph(), s);
    std::vector<int32_t> out;
    for (int i = 0; i < s.Count(); ++i) out.push_back(s.Items(i));
    return out;
  }
  int SelectedPoints() {
    TPointSelection s;
    Manager.EditWindows().GetPoints(Form, Form->Glyph(), s);
    return s.Count();
  }
  // Each committed command adds one entry; with the history cleared in the constructor, the count
  // starts at zero.
  size_t Levels() const { return Manager.History().UndoList().size(); }
};

// Depth-first: an action's own text is compared before its submenu is searched, the text must
// match exactly with the mnemonic ampersand, and nullptr comes back when nothing matches.
QAction* FindItem(QMenu* Menu, const QString& Text) {
  for (QAction* a : Menu->actions()) {
    if (a->text() == Text) return a;
    if (a->menu())
      if (QAction* sub = FindItem(a->menu(), Text)) return sub;
  }
  return nullptr;
}

// Flattens the menu in order: a submenu's entry is listed if enabled and its enabled items follow
// even when the entry itself is disabled; separators are skipped so no empty strings appear.
QStringList EnabledItems(QMenu* Menu) {
  QStringList out;
  for (QAction* a : Menu->actions()) {
    if (a->isSeparator()) continue;
    if (a->isEnabled()) out << a->text();
    if (a->menu()) out << EnabledItems(a->menu());
  }
  return out;
}

TEST(GlyphEditCommands, ArrowsMoveOneLevelEachWithTheRightName) {
  TCommandWindow w;
  QTest::keyClick(w.Form, Qt::Key_W);  // no selection: the first contour
  ASSERT_EQ(w.Contours(), std::vector<int32_t>{0});

  // Contour mode moves only the selected contour 0; contour 1 keeps its first X of 150.
  QTest::keyClick(w.Form, Qt::Key_Right);
  EXPECT_EQ(w.Simple().Contours[0].Points[0].X, 60);
  EXPECT_EQ(w.Simple().Contours[1].Points[0].X, 150) << "only the selected contour";
  EXPECT_EQ(w.Manager.History().UndoCaption(), "Glyph $0000 - Move Contours");
  EXPECT_EQ(w.Levels(), 1u);
  // Ctrl moves by one font unit: 60 becomes 61.
  QTest::keyClick(w.Form, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(w.Simple().Contours[0].Points[0].X, 61);
  QTest::keyClick(w.Form, Qt::Key_Up);
  EXPECT_EQ(w.Simple().Contours[0].Points[0].Y, 10) << "up is +y";
  // Three arrow presses give three undo levels, since each press commits on its own.
  EXPECT_EQ(w.Levels(), 3u);
  QTest::keyClick(w.Form, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(w.Levels(), 3u) << "Shift+arrow is no command";

  // In point mode Ctrl+Down lowers only the selected point, Y 10 to 9, while point 1 stays at 410,
  // and the undo name becomes Move Points.
  w.Form->SetEditMode(emPoint);
  QTest::keyClick(w.Form, Qt::Key_Q);  // the first point of the first contour
  QTest::keyClick(w.Form, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(w.Simple().Contours[0].Points[0].Y, 9);
  EXPECT_EQ(w.Simple().Contours[0].Points[1].Y, 410);
  EXPECT_EQ(w.Manager.History().UndoCaption(), "Glyph $0000 - Move Points");

  // Not while something else is going on, e.g. a new contour being entered.
  w.Form->StartNewContour();
  // While a new contour is being entered the arrow is ignored, so the count stays at 4.
  QTest::keyClick(w.Form, Qt::Key_Right);
  EXPECT_EQ(w.Levels(), 4u);
  QTest::keyClick(w.Form, Qt::Key_Escape);
  EXPECT_EQ(w.Form->EditState(), 0) << "Esc cancels the new contour";
  EXPECT_EQ(w.SelectedPoints(), 1) << "without clearing the selection";
}

TEST(GlyphEditCommands, EscClearsAndQWActOncePerPress) {
  TCommandWindow w;
  w.Form->SelectAll();
  ASSERT_EQ(w.Contours(), (std::vector<int32_t>{0, 1}));
  w.Form->SetTool(TGlyphEditForm::TTool::Measure);
  QSignalSpy tools(w.Form.data(), &TGlyphEditForm::resetDrawingTools);
  // Shift+Esc leaves the Measure tool: the state returns to 0 and resetDrawingTools fires, while
  // both contours stay selected; plain Esc then clears the selection.
  QTest::keyClick(w.Form, Qt::Key_Escape, Qt::ShiftModifier);
  EXPECT_EQ(w.Form->EditState(), 0);
  EXPECT_GE(tools.count(), 1) << "the Selection tool shows pressed again";
  EXPECT_EQ(w.Contours().size(), 2u) << "Esc with a modifier only resets the state";
  QTest::keyClick(w.Form, Qt::Key_Escape);
  EXPECT_TRUE(w.Contours().empty());

  // A second press without a release, as key auto-repeat sends it, must not step again; after the
  // release W steps to contour 1, then wraps back to 0 because glyph 0 has two contours.
  QTest::keyPress(w.Form, Qt::Key_W);
  QTest::keyPress(w.Form, Qt::Key_W);  // still held: no second step
  EXPECT_EQ(w.Contours(), std::vector<int32_t>{0});
  QTest::keyRelease(w.Form, Qt::Key_W);
  QTest::keyClick(w.Form, Qt::Key_W);
  EXPECT_EQ(w.Contours(), std::vector<int32_t>{1});
  QTest::keyClick(w.Form, Qt::Key_W);
  EXPECT_EQ(w.Contours(), std::vector<int32_t>{0}) << "wraps around";
}

TEST(GlyphEditCommands, GlyphNavigationAndMemberJump) {
  TCommandWindow w;
  // Comma and Period step to the previous and next glyph and stop at the ends: nothing before 0,
  // and glyph 2 is the last.
  QTest::keyClick(w.Form, Qt::Key_Comma);
  EXPECT_EQ(w.Form->Glyph(), 0) << "nothing before glyph 0";
  QTest::keyClick(w.Form, Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(w.Form->Glyph(), 1);
  EXPECT_TRUE(w.Form->Caption().contains("$0001")) << w.Form->Caption().toStdString();
  QTest::keyClick(w.Form, Qt::Key_Period);
  QTest::keyClick(w.Form, Qt::Key_Period);
  EXPECT_EQ(w.Form->Glyph(), 2) << "nothing after the last glyph";
  QTest::keyClick(w.Form, Qt::Key_Left, Qt::AltModifier);
  ASSERT_EQ(w.Form->Glyph(), 1);
  // With the composite's member selected, the jump opens that member's glyph, 0.
  w.Form->SelectAll();
  w.Form->JumpToGlyphMember();
  EXPECT_EQ(w.Form->Glyph(), 0);

  const double zoom = w.Form->ZoomFactor();
  // Keypad plus multiplies the zoom by 1.25 and Ctrl+keypad minus divides it back, e.g. 0.5 goes
  // to 0.625 and returns to 0.5.
  QTest::keyClick(w.Form, Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_DOUBLE_EQ(w.Form->ZoomFactor(), zoom * 1.25);
  QTest::keyClick(w.Form, Qt::Key_Minus, Qt::KeypadModifier | Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(w.Form->ZoomFactor(), zoom);
  QTest::keyClick(w.Form, Qt::Key_Plus);
  EXPECT_DOUBLE_EQ(w.Form->ZoomFactor(), zoom) << "only the keypad's plus zooms";
}

TEST(GlyphEditCommands, AChangeOfModifiersReplaysTheMouseMove) {
  TCommandWindow w;
  // The cursor is placed over the paint box without any mouse event, so the rulers show no mark
  // (-1) until pressing Shift replays the move and marks 30 and 40.
  QCursor::setPos(w.Form->PaintBox()->mapToGlobal(QPoint(30, 40)));
  ASSERT_EQ(w.Form->HorizontalRuler()->Mark(), -1);
  QTest::keyPress(w.Form, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_EQ(w.Form->HorizontalRuler()->Mark(), 30);
  EXPECT_EQ(w.Form->VerticalRuler()->Mark(), 40);
  QTest::keyRelease(w.Form, Qt::Key_Shift);
}

TEST(GlyphEditCommands, ContextMenusOfASimpleGlyphInBothModes) {
  TCommandWindow w;
  std::unique_ptr<QMenu> menu(w.Form->CreateContextMenu());
  EXPECT_EQ(menu->objectName(), "pmContours");
  // With nothing selected and nothing to undo, only New Contour and Import Image are enabled, and
  // the disabled Undo's tooltip says it can't undo.
  EXPECT_EQ(EnabledItems(menu.get()), (QStringList{"Ne&w Contour...", "&Import Image..."}));
  EXPECT_EQ(FindItem(menu.get(), "&Undo")->toolTip(), "Can't Undo");

  w.Form->SelectAll();
  // One Left press creates an undo level, so Undo and Repeat carry its name, and the selection
  // enables the editing items.
  QTest::keyClick(w.Form, Qt::Key_Left);
  menu.reset(w.Form->CreateContextMenu());
  EXPECT_EQ(EnabledItems(menu.get()),
            (QStringList{"&Undo Glyph $0000 - Move Contours", "Rep&eat Glyph $0000 - Move Contours", "Cu&t", "Cop&y",
                         "&Delete", "&Change Direction", "Add Bounding &Guidelines", "Ne&w Contour...",
                         "&Import Image..."}));
  EXPECT_EQ(FindItem(menu.get(), "&Undo Glyph $0000 - Move Contours")->toolTip(), "Undo Glyph $0000 - Move Contours");
  EXPECT_TRUE(FindItem(menu.get(), "&Import Image...")->isEnabled());

  // Copy from the menu, then paste from the next one: the contours double.
  FindItem(menu.get(), "Cop&y")->trigger();
  menu.reset(w.Form->CreateContextMenu());
  ASSERT_TRUE(FindItem(menu.get(), "Paste")->isEnabled());
  FindItem(menu.get(), "Paste")->trigger();
  EXPECT_EQ(w.Simple().Contours.size(), 4u);
  EXPECT_EQ(w.Manager.History().UndoCaption(), "Paste Glyph Contours");
  w.Manager.Undo();

  w.Form->SetEditMode(emPoint);
  // With two points selected the point menu enables the point commands and Paste, the clipboard
  // still holding the copied contours, while Cut, Copy, Split Contour and First Point stay
  // disabled.
  w.Manager.EditWindows().SelectPoint(w.Form, 0, 0, 1);
  w.Manager.EditWindows().SelectPoint(w.Form, 0, 1, 1);
  menu.reset(w.Form->CreateContextMenu());
  EXPECT_EQ(menu->objectName(), "pmPoints");
  for (const char* item : {"&Add Points", "&Delete", "&On Curve", "O&ff Curve", "&Join Contours", "Add &Guideline(s)",
                           "Paste", "Ne&w Contour...", "&Import Image..."})
    EXPECT_TRUE(FindItem(menu.get(), item)->isEnabled()) << item;
  for (const char* item : {"&Split Contour", "First Poi&nt", "Cu&t", "Cop&y"})
    EXPECT_FALSE(FindItem(menu.get(), item)->isEnabled()) << item;
  // The menu is popped up only to capture its picture; once closed its actions still work, as the
  // Delete below shows.
  menu->popup(w.Form->mapToGlobal(QPoint(40, 40)));
  QCoreApplication::processEvents();
  test::GrabWidget(menu.get(), "glyphedit_points_context_menu");
  menu->close();

  const size_t points = w.Simple().Contours[0].Points.size();
  // Delete removes one point from contour 0, leaving one fewer than before.
  FindItem(menu.get(), "&Delete")->trigger();
  EXPECT_EQ(w.Simple().Contours[0].Points.size(), points - 1);
  EXPECT_EQ(w.Manager.History().UndoCaption(), "Glyph $0000 - Delete Points");
}

TEST(GlyphEditCommands, ContextMenuOpensOnlyWhenAllowed) {
  TCommandWindow w;
  // Counts the window's visible menus, which is how these checks see that a context menu opened.
  auto openMenus = [&] {
    int n = 0;
    for (QMenu* m : w.Form->findChildren<QMenu*>())
      if (m->isVisible()) ++n;
    return n;
  };
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(100, 100), w.Form->mapToGlobal(QPoint(100, 100)));
  w.Form->StartNewContour();
  QCoreApplication::sendEvent(w.Form, &event);
  EXPECT_EQ(openMenus(), 0) << "not while a new contour is entered";
  w.Form->CancelNewContour();
  // With the Freehand tool the menu opens and ready state 33 stays; state 9, a right-button press,
  // is reset to 0 before the menu opens.
  w.Form->SetTool(TGlyphEditForm::TTool::Freehand);
  QCoreApplication::sendEvent(w.Form, &event);
  QCoreApplication::processEvents();
  EXPECT_EQ(openMenus(), 1);
  EXPECT_EQ(w.Form->EditState(), 33) << "a ready state is kept";
  for (QMenu* m : w.Form->findChildren<QMenu*>()) m->close();
  w.Form->SetEditState(9);  // a point pressed with the right button
  QCoreApplication::sendEvent(w.Form, &event);
  EXPECT_EQ(w.Form->EditState(), 0) << "any other state is reset first";
  EXPECT_EQ(openMenus(), 1);
  for (QMenu* m : w.Form->findChildren<QMenu*>()) m->close();
}

TEST(GlyphEditCommands, DropsOfSampleGlyphs) {
  TCommandWindow w;
  // Builds a separate one-glyph font whose glyph 0 is a three-point contour, then encodes that
  // glyph as sample-glyph clipboard data.
  TTrueTypeFontManager sample;
  {
    const tsytest::Bytes bytes = tsytest::BuildSfnt(tsytest::MinimalFontTables());
    TReadOnlyStream s(bytes.data(), bytes.size());
    sample.Font().LoadFromStream(s);
    auto glyph = std::make_unique<TOutlineSimple>();
    TContour c;
    c.Points = {{500, 0}, {500, 100}, {600, 100}};
    glyph->Contours = {c};
    glyph->UpdateBounds();
    sample.Font().Outlines.SetOutline(0, std::move(glyph));
  }
  const std::vector<uint8_t> bytes = EncodeSampleGlyph(sample.Font(), 0);
  QMimeData data;
  data.setData(QString::fromStdString(ClipboardMimeType(clipfmt::SampleGlyph)),
               QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
  const QPoint at(120, 120);
  // Sends a drag enter and, only if that was accepted, the drop; returns whether the window took
  // the drop.
  auto drop = [&](const QMimeData& Data) {
    QDragEnterEvent enter(at, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.Form, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.Form, &dropped);
    return dropped.isAccepted();
  };
  ASSERT_TRUE(drop(data));
  // The sample arrives as glyph 0's third contour with its X of 600 kept, under the Drag Sample
  // undo name, and becomes the selected contour.
  EXPECT_EQ(w.Simple().Contours.size(), 3u);
  EXPECT_EQ(w.Simple().Contours[2].Points[2].X, 600);
  EXPECT_EQ(w.Manager.History().UndoCaption(), "Glyph $0000 - Drag Sample");
  EXPECT_EQ(w.Contours(), std::vector<int32_t>{2});

  QMimeData damaged;
  // Malformed sample data and plain text are both refused, at the drag enter or at the drop.
  damaged.setData(QString::fromStdString(ClipboardMimeType(clipfmt::SampleGlyph)), QByteArray("\x00\x06xx", 4));
  EXPECT_FALSE(drop(damaged));
  QMimeData text;
  text.setText("A");
  EXPECT_FALSE(drop(text));

  // On the composite the drop is refused, and the level count stays at the first drop's 1.
  w.Form->GotoGlyph(1);  // a composite takes no sample
  EXPECT_FALSE(drop(data));
  EXPECT_EQ(w.Levels(), 1u);
}

}  // namespace
}  // namespace tsy

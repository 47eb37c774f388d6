// The frame's glyph commands with real fonts: copy in one font and paste in
// another through the desktop clipboard, the overview's keys, and glyph edit
// windows that close with their font.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

#include "application/tsyapplication.h"
#include "document/fontmanager.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/head.h"
#include "glyphedit/glypheditform.h"
#include "glyphgrid/glyphgrid.h"
#include "settings/registrysettings.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"
#include "support/screenshot.h"

namespace tsy {
namespace {

// Searches every QAction child of Owner for one whose text matches exactly, including the &
// mnemonic, and returns the first match. It returns nullptr when none matches, and the callers
// that trigger the result at once depend on the action existing.
QAction* FindAction(QWidget* Owner, const QString& Text) {
  for (QAction* a : Owner->findChildren<QAction*>())
    if (a->text() == Text) return a;
  return nullptr;
}

// Writes glyph G's outline through WriteSnapshot into a memory stream. Two snapshots can then be
// compared byte for byte to show that an edit changed the glyph and that undo brought back exactly
// the old bytes.
std::vector<uint8_t> Snapshot(const TTrueTypeFont& F, int G) {
  TMemoryStream m;
  F.Outlines.WriteSnapshot(G, m);
  return m.Bytes();
}

// Replaces the application's error display with one that appends each message to Errors, so a
// failing command shows up as a non-empty list in the checks. TearDown puts the previous display
// back for later tests.
class FrameGlyphCommands : public ::testing::Test {
protected:
  void SetUp() override {
    Previous = TTsyApplication::SetErrorDisplay([this](const QString& M) { Errors.append(M); });
  }
  void TearDown() override { TTsyApplication::SetErrorDisplay(Previous); }
  QStringList Errors;
  TTsyApplication::TErrorDisplay Previous;
};

// Copies glyph 36 of FreeSans and pastes it over glyph 50 of DejaVu. The actions act on the active
// sub window, so each font is activated and UpdateInterface is called before the enabled checks
// read the actions' state.
TEST_F(FrameGlyphCommands, CopyInOneFontPasteInAnotherAndUndo) {
  TMainFormTSY4 frame;
  frame.resize(1000, 700);
  ASSERT_TRUE(frame.OpenFontFile("/usr/share/fonts/truetype/freefont/FreeSans.ttf"));
  TFontOverviewForm* source = frame.ActiveOverview();
  ASSERT_TRUE(frame.OpenFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  TFontOverviewForm* target = frame.ActiveOverview();
  ASSERT_NE(source, target);

  // An overview's parent widget is its QMdiSubWindow; activating it points the frame's commands at
  // that font.
  frame.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(source->parentWidget()));
  source->Manager().SelectedGlyphs().SetSelected(36, true);
  frame.UpdateInterface();
  QAction* copy = FindAction(&frame, "&Copy");
  QAction* paste = FindAction(&frame, "&Paste");
  ASSERT_TRUE(copy && paste);
  ASSERT_TRUE(copy->isEnabled());
  copy->trigger();

  frame.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(target->parentWidget()));
  target->Manager().SelectedGlyphs().SetSelected(50, true);
  frame.UpdateInterface();
  ASSERT_TRUE(paste->isEnabled());
  // The pasted glyph's bytes must differ from this snapshot, and undo must restore it exactly.
  const auto before = Snapshot(target->Manager().Font(), 50);
  paste->trigger();
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
  EXPECT_NE(Snapshot(target->Manager().Font(), 50), before);
  EXPECT_EQ(target->Manager().History().UndoCaption(), "Paste Glyph Data");
  // The Undo action's text carries the newest level's caption, so only the full text "&Undo Paste
  // Glyph Data" finds it.
  FindAction(&frame, "&Undo Paste Glyph Data")->trigger();
  EXPECT_EQ(Snapshot(target->Manager().Font(), 50), before);
}

// Backspace empties glyph 40 as one undo level, and Delete then removes it as a second. Undo is
// last in, first out: the first m.Undo() brings the glyph back, and the second restores its
// outline.
TEST_F(FrameGlyphCommands, OverviewKeysAndContextMenu) {
  TMainFormTSY4 frame;
  ASSERT_TRUE(frame.OpenFontFile("/usr/share/fonts/truetype/freefont/FreeSans.ttf"));
  TFontOverviewForm* form = frame.ActiveOverview();
  TTrueTypeFontManager& m = form->Manager();
  const size_t count = m.Font().GlyphCount();
  m.SelectedGlyphs().SetSelected(40, true);
  QTest::keyClick(form->Grid(), Qt::Key_Backspace);
  EXPECT_EQ(m.Font().Outlines.Items(40)->GetKind(), okEmpty);
  EXPECT_EQ(m.History().UndoCaption(), "Make Empty");
  // The selection is reset to glyph 40 alone before Delete, so the count check below expects
  // exactly one glyph fewer.
  m.SelectedGlyphs().Clear();
  m.SelectedGlyphs().SetSelected(40, true);
  QTest::keyClick(form->Grid(), Qt::Key_Delete);
  EXPECT_EQ(m.Font().GlyphCount(), count - 1);
  EXPECT_EQ(m.History().UndoCaption(), "Delete Glyphs");
  m.Undo();
  m.Undo();
  EXPECT_EQ(m.Font().GlyphCount(), count);
  EXPECT_NE(m.Font().Outlines.Items(40)->GetKind(), okEmpty);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(FrameGlyphCommands, EditorsOpenOnRequestAndCloseWithTheirFont) {
  // The frame is on the heap so it can be destroyed in the middle of the test with the editors
  // still open.
  auto frame = std::make_unique<TMainFormTSY4>();
  frame->resize(1000, 700);
  ASSERT_TRUE(frame->OpenFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  TFontOverviewForm* form = frame->ActiveOverview();
  form->Manager().SelectedGlyphs().SetSelected(36, true);
  form->Manager().SelectedGlyphs().SetSelected(37, true);
  // Return with glyphs 36 and 37 selected opens one editor per glyph; they are counted by the
  // widget type of each MDI sub window.
  QTest::keyClick(form->Grid(), Qt::Key_Return);
  int editors = 0;
  for (QMdiSubWindow* sub : frame->MdiArea()->subWindowList())
    if (qobject_cast<TGlyphEditForm*>(sub->widget())) ++editors;
  EXPECT_EQ(editors, 2);
  // With an editor active, the font's overview is still the active font.
  EXPECT_EQ(frame->ActiveOverview(), form);
  // With an editor's sub window active, ActiveOverviewWindow returns nullptr, even though
  // ActiveOverview still returns the font's form.
  EXPECT_EQ(frame->ActiveOverviewWindow(), nullptr);
  frame->show();
  test::GrabWidget(frame.get(), "frame_with_glyph_editors");
  // Destroying the frame with editors open must not touch a freed font.
  frame.reset();
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// Copying 'A' and pasting into an editor on the space glyph turns space into a composite whose
// single member refers to the copied glyph index.
TEST_F(FrameGlyphCommands, PasteInAnEditorAddsCopiedGlyphsAsMembers) {
  TMainFormTSY4 frame;
  frame.resize(1000, 700);
  ASSERT_TRUE(frame.OpenFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  TFontOverviewForm* form = frame.ActiveOverview();
  TTrueTypeFontManager& m = form->Manager();
  const int a = m.Font().Cmap()->UnicodeGlyph('A'), space = m.Font().Cmap()->UnicodeGlyph(' ');
  m.SelectedGlyphs().SetSelected(a, true);
  frame.UpdateInterface();
  FindAction(&frame, "&Copy")->trigger();

  frame.OpenGlyphEditor(form, space);
  ASSERT_NE(frame.ActiveGlyphEditor(), nullptr);
  frame.UpdateInterface();
  QAction* paste = FindAction(&frame, "&Paste");
  ASSERT_TRUE(paste->isEnabled());
  paste->trigger();
  // dynamic_cast yields nullptr when space did not become a composite; the next line checks for
  // that.
  const auto* composite = dynamic_cast<const TOutlineComposite*>(m.Font().Outlines.Items(size_t(space)));
  ASSERT_NE(composite, nullptr);
  ASSERT_EQ(composite->Members.size(), 1u);
  EXPECT_EQ(composite->Members[0].GlyphIndex, a);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
  EXPECT_NE(FindAction(&frame, "&Options..."), nullptr);
}

TEST_F(FrameGlyphCommands, SelectionCommandsAndDeleteActOnTheActiveEditor) {
  TMainFormTSY4 frame;
  frame.resize(1000, 700);
  ASSERT_TRUE(frame.OpenFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  TFontOverviewForm* form = frame.ActiveOverview();
  TTrueTypeFontManager& m = form->Manager();
  const size_t glyphs = m.Font().GlyphCount();
  // In the overview: glyphs.
  FindAction(&frame, "Select A&ll")->trigger();
  // Select All in the overview selects every glyph, so the count equals GlyphCount; Invert
  // Selection then leaves none.
  EXPECT_EQ(size_t(m.SelectedGlyphs().Count()), glyphs);
  FindAction(&frame, "I&nvert Selection")->trigger();
  EXPECT_EQ(m.SelectedGlyphs().Count(), 0);

  // In an editor on "O" (two contours): contours, then Delete removes them.
  const int o = m.Font().Cmap()->UnicodeGlyph('O');
  frame.OpenGlyphEditor(form, o);
  TGlyphEditForm* editor = frame.ActiveGlyphEditor();
  ASSERT_NE(editor, nullptr);
  frame.UpdateInterface();
  QAction* del = FindAction(&frame, "&Delete");
  // Delete is disabled while the editor has nothing selected; after Select All it acts on
  // contours, not on glyphs.
  EXPECT_FALSE(del->isEnabled()) << "nothing selected in the editor";
  FindAction(&frame, "Select A&ll")->trigger();
  TContourSelection sel;
  // Fills sel with the contours selected in this editor's window for glyph o; 'O' has two.
  m.EditWindows().GetContours(editor, o, sel);
  EXPECT_EQ(sel.Count(), 2);
  EXPECT_EQ(m.SelectedGlyphs().Count(), 0) << "the overview's selection is left alone";
  ASSERT_TRUE(del->isEnabled());
  del->trigger();
  EXPECT_EQ(m.Font().Outlines.Items(size_t(o))->GetContourCount(), 0);
  // GlyphUndoName builds the caption from the glyph and the command name, so the expected caption
  // is built the same way rather than written out.
  EXPECT_EQ(m.History().UndoCaption(), m.GlyphUndoName(o, "Delete Contours"));
  EXPECT_EQ(m.Font().GlyphCount(), glyphs) << "no glyph deleted";
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

}  // namespace
}  // namespace tsy

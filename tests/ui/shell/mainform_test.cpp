// The frame window with real fonts: opening, the overview grid, selection by
// click, undo captions, saving and reloading, and the close prompt.
#include "shell/mainformtsy4.h"

#include <gtest/gtest.h>

#include "settings/registrysettings.h"

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/gaspform.h"
#include "document/fontmanager.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/truetypefont.h"
#include "outline/outline.h"
#include "shell/fontoverviewform.h"
#include "glyphgrid/glyphgrid.h"
#include "application/tsyapplication.h"
#include "support/fontfixtures.h"
#include "support/screenshot.h"
#include "support/modal.h"
#include "glyphedit/glypheditform.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>

namespace tsy {
namespace {

// Most tests skip when this file is absent instead of failing.
const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
// A font with more than 40000 glyphs (asserted below), used to check that the grid paints only
// visible cells.
const QString kDroid = QStringLiteral("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf");

// Collects shown errors instead of message boxes, and answers the close
// question and the save dialog as a test says.
class TMainFormTSY4Test : public ::testing::Test {
protected:
  // The recent files are read under keys File_0 to File_9; only the keys that exist are deleted.
  void SetUp() override {
    // The recent files outlive a frame in the settings; each test starts
    // with none.
    for (int i = 0; i < 10; ++i)
      if (TRegistrySettings::Instance().PeekString(TMainFormTSY4::RecentFilesKey(), "File_" + std::to_string(i)))
        TRegistrySettings::Instance().DeleteSettingValue(TMainFormTSY4::RecentFilesKey(), "File_" + std::to_string(i));
    // Saving runs the save-time commands of the settings; the tests that
    // look for a change in the saved file keep glyphs where they were put.
    TRegistrySettings::Instance().SetSetLeftSideBearingPointAtX0(false);
    // Messages that would appear in an error box are collected into Errors instead.
    PreviousDisplay = TTsyApplication::SetErrorDisplay([this](const QString& M) { Errors.append(M); });
    // The close question records its text and returns Answer, which is Cancel unless a test sets
    // it. Tests that leave a font modified set Answer to No at the end, so any close question
    // asked after that is answered No rather than Cancel.
    PreviousQuestion = TFontOverviewForm::SetQuestion([this](QWidget*, const QString& Text) {
      Questions.append(Text);
      return Answer;
    });
    // The save name dialog records the name it proposes and returns SaveName; an empty SaveName
    // stands for a cancelled dialog.
    PreviousSaveName = TFontOverviewForm::SetSaveNameDialog([this](QWidget*, const QString& Proposed, QString&) {
      Proposals.append(Proposed);
      return SaveName;
    });
  }
  // Turns the left side bearing option back on, since SetUp turned it off for every test.
  void TearDown() override {
    TRegistrySettings::Instance().SetSetLeftSideBearingPointAtX0(true);
    TTsyApplication::SetErrorDisplay(PreviousDisplay);
    TFontOverviewForm::SetQuestion(PreviousQuestion);
    TFontOverviewForm::SetSaveNameDialog(PreviousSaveName);
  }
  // A copy in a temporary folder, so saving never touches the system's file.
  QString CopyOf(const QString& Source, const QString& Name) { return test::WritableCopy(Temp, Source, Name); }
  // A recorded change to the active font: glyph 36 ('A') moves right by 10 units.
  static void ShiftGlyph(TTrueTypeFontManager& M) {
    // RecordLevel wraps the shift in one undo level named through GlyphUndoName. Changed is then
    // called, and the checks on the modified mark and the undo captions follow from the pair.
    M.RecordLevel(M.GlyphUndoName(36, "Shift"), [&] { M.ShiftGlyph(36, 10); });
    M.Changed();
  }
  // Where glyph 36 starts: the x of its first point.
  static double FirstX(const TTrueTypeFont& Font) {
    // Returns -1e9 when glyph 36 is not a simple outline or has no points. That value lies far
    // outside any real coordinate, so a comparison with it fails visibly.
    const auto* simple = dynamic_cast<const TOutlineSimple*>(Font.Outlines.Items(36));
    if (!simple || simple->Contours.empty() || simple->Contours[0].Points.empty()) return -1e9;
    return simple->Contours[0].Points[0].X;
  }
  // Shows Frame with File open, glyph 36 shifted and the font saved; Before
  // is the glyph's first x as it was opened. False when the file did not open.
  static bool OpenShiftAndSave(TMainFormTSY4& Frame, const QString& File, double& Before) {
    Frame.show();
    // Returns false without shifting when the open fails, so callers can ASSERT on the result.
    if (!Frame.OpenFontFile(File)) return false;
    TFontOverviewForm* form = Frame.ActiveOverview();
    Before = FirstX(form->Manager().Font());
    ShiftGlyph(form->Manager());
    // Saving a .ttf writes in place; no save name is asked for.
    Frame.ActionSave()->trigger();
    return true;
  }
  // Shows Frame with File open and glyph 36 shifted, not saved.
  static bool OpenAndShift(TMainFormTSY4& Frame, const QString& File) {
    Frame.show();
    if (!Frame.OpenFontFile(File)) return false;
    ShiftGlyph(Frame.ActiveOverview()->Manager());
    return true;
  }

  QStringList Errors, Questions, Proposals;
  // Cancel is the default, so a close question a test did not plan for keeps the font open.
  QMessageBox::StandardButton Answer = QMessageBox::Cancel;
  QString SaveName;
  QTemporaryDir Temp;
  TTsyApplication::TErrorDisplay PreviousDisplay;
  TFontOverviewForm::TQuestion PreviousQuestion;
  TFontOverviewForm::TSaveName PreviousSaveName;
};

TEST_F(TMainFormTSY4Test, OpensAFontIntoAnOverviewWhoseGridShowsTheGlyphs) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  TMainFormTSY4 frame;
  frame.resize(900, 650);
  frame.show();
  ASSERT_TRUE(frame.OpenFontFile(kDejaVu));
  TFontOverviewForm* form = frame.ActiveOverview();
  ASSERT_NE(form, nullptr);
  // The "[*]" is Qt's placeholder for the modified mark; after a fresh open isWindowModified is
  // false.
  EXPECT_EQ(form->windowTitle(), "DejaVuSans.ttf[*]");
  EXPECT_FALSE(form->isWindowModified());
  const QImage shot = test::GrabWidget(&frame, "mainwindow_dejavu");
  TGlyphGrid* grid = form->Grid();
  // A screenful of cells, not the whole font.
  EXPECT_GT(grid->LastPaintedCells(), 10);
  EXPECT_LT(grid->LastPaintedCells(), int(form->Manager().Font().GlyphCount()));
  // The cell of glyph 36 ('A' in DejaVu) holds dark outline pixels; glyph 3
  // (space) holds none below its caption.
  auto darkPixels = [&](int Glyph) {
    const QImage cells = grid->viewport()->grab().toImage();
    // The inset skips the caption strip and a margin of 4 to 6 pixels at the cell's edges, so
    // borders and caption text are not counted; a pixel with qGray below 80 counts as dark.
    const QRect cell = grid->CellRect(Glyph).adjusted(4, TGlyphGrid::kCaptionHeight + 6, -5, -5);
    int dark = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x)
        if (qGray(cells.pixel(x, y)) < 80) ++dark;
    return dark;
  };
  EXPECT_GT(darkPixels(36), 20);
  // Space has no outline, so its cell has no dark pixels below the caption.
  EXPECT_EQ(darkPixels(3), 0);
  EXPECT_FALSE(shot.isNull());
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
}

TEST_F(TMainFormTSY4Test, ClicksSelectGlyphsWithCtrlAddingAndShiftTakingARange) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  TMainFormTSY4 frame;
  frame.show();
  ASSERT_TRUE(frame.OpenFontFile(kDejaVu));
  TGlyphGrid* grid = frame.ActiveOverview()->Grid();
  const TSelectedGlyphList& sel = frame.ActiveOverview()->Manager().SelectedGlyphs();
  auto click = [&](int Glyph, Qt::KeyboardModifiers Mods = {}) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Mods, grid->CellRect(Glyph).center());
  };
  // A plain click replaces the selection with the clicked glyph.
  click(2);
  EXPECT_EQ(sel.Glyphs(), std::vector<int32_t>({2}));
  click(5);
  EXPECT_EQ(sel.Glyphs(), std::vector<int32_t>({5}));
  // Ctrl toggles one glyph: the first Ctrl-click on 7 adds it, and the second removes it while 7
  // keeps the focus.
  click(7, Qt::ControlModifier);
  EXPECT_EQ(sel.Glyphs(), std::vector<int32_t>({5, 7}));
  click(7, Qt::ControlModifier);
  EXPECT_EQ(sel.Glyphs(), std::vector<int32_t>({5}));
  // Shift selects from the focused glyph 7 to 9, even though 7 was just deselected, giving {7, 8,
  // 9}.
  click(9, Qt::ShiftModifier);  // from the focused glyph 7
  EXPECT_EQ(sel.Glyphs(), std::vector<int32_t>({7, 8, 9}));
  // The anchor stays at 7, so Shift on 4 replaces the range with {4, 5, 6, 7}.
  click(4, Qt::ShiftModifier);  // the anchor stays
  EXPECT_EQ(sel.Glyphs(), std::vector<int32_t>({4, 5, 6, 7}));
  test::GrabWidget(&frame, "mainwindow_selection");
  // A click beside the cells clears the selection.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    QPoint(grid->Columns() * grid->CellWidth() + 1, 5));
  // The point one pixel right of the last column is checked only when it falls inside the
  // viewport; in a narrower window the click lands nowhere testable.
  if (grid->Columns() * grid->CellWidth() + 1 < grid->viewport()->width()) {
    EXPECT_EQ(sel.Count(), 0);
  }
}

TEST_F(TMainFormTSY4Test, UndoAndRedoCarryTheLevelCaptionAndTheTitleShowsTheModifiedState) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  TMainFormTSY4 frame;
  frame.show();
  ASSERT_TRUE(frame.OpenFontFile(CopyOf(kDejaVu, "a.ttf")));
  TFontOverviewForm* form = frame.ActiveOverview();
  EXPECT_FALSE(frame.ActionUndo()->isEnabled());
  EXPECT_EQ(frame.ActionUndo()->text(), "&Undo");
  ShiftGlyph(form->Manager());
  // The caption comes from the history, so the action texts are checked against whatever name
  // ShiftGlyph recorded.
  const QString name = QString::fromStdString(form->Manager().History().UndoCaption());
  EXPECT_FALSE(name.isEmpty());
  EXPECT_TRUE(frame.ActionUndo()->isEnabled());
  EXPECT_EQ(frame.ActionUndo()->text(), "&Undo " + name);
  EXPECT_TRUE(form->isWindowModified());
  frame.ActionUndo()->trigger();
  // Undoing the only level brings back the saved state, so the mark goes away; redo sets it again.
  EXPECT_FALSE(form->isWindowModified());
  EXPECT_EQ(frame.ActionRedo()->text(), "&Redo " + name);
  EXPECT_EQ(frame.ActionUndo()->text(), "&Undo");
  frame.ActionRedo()->trigger();
  EXPECT_TRUE(form->isWindowModified());
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
  Answer = QMessageBox::No;
}

TEST_F(TMainFormTSY4Test, SaveWritesTheFontAndTheSavedFileLoadsWithTheChange) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  const QString file = CopyOf(kDejaVu, "b.ttf");
  TMainFormTSY4 frame;
  double before = 0;
  ASSERT_TRUE(OpenShiftAndSave(frame, file, before));
  TFontOverviewForm* form = frame.ActiveOverview();
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
  EXPECT_FALSE(form->isWindowModified());
  // No save name was proposed, which shows the .ttf was written in place rather than through the
  // dialog.
  EXPECT_TRUE(Proposals.isEmpty());  // a .ttf is saved in place
  TTrueTypeFont reloaded;
  reloaded.LoadFromFile(file.toStdString());
  EXPECT_EQ(reloaded.GlyphCount(), form->Manager().Font().GlyphCount());
  const double after = FirstX(form->Manager().Font());
  // The open font's first x moved, and the reloaded file has that same x, so the save wrote the
  // change.
  EXPECT_NE(after, before);
  EXPECT_EQ(FirstX(reloaded), after);
}

TEST_F(TMainFormTSY4Test, SavingRunsTheSaveTimeCommandsOfTheSettings) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  // Turned on for this test only; SetUp turns it off for the rest.
  TRegistrySettings::Instance().SetSetLeftSideBearingPointAtX0(true);
  const QString file = CopyOf(kDejaVu, "lsb.ttf");
  TMainFormTSY4 frame;
  double before = 0;
  ASSERT_TRUE(OpenShiftAndSave(frame, file, before));
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
  // The shift moved the outline away from its stored side bearing; the
  // save-time command sets the bearing to the outline's left edge, so the
  // points stay where the edit put them and the file says so.
  TTrueTypeFont reloaded;
  reloaded.LoadFromFile(file.toStdString());
  // The reloaded outline sits exactly 10 units right of where it was opened, and hmtx's left side
  // bearing for glyph 36 equals the outline's XMin.
  EXPECT_EQ(FirstX(reloaded), before + 10);
  EXPECT_EQ(reloaded.Hmtx()->LeftSideBearing(36), int(reloaded.Outlines.Items(36)->Bounds.XMin));
}

TEST_F(TMainFormTSY4Test, AFontFromAnotherFormatIsSavedUnderANewTrueTypeName) {
  const QString otf = QStringLiteral("/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf");
  if (!QFileInfo::exists(otf)) GTEST_SKIP() << "Cantarell is not installed";
  const QString file = CopyOf(otf, "c.otf");
  // Reads the .otf's original bytes to check later that saving never writes to it.
  const QByteArray original = [&] { QFile f(file); f.open(QIODevice::ReadOnly); return f.readAll(); }();
  TMainFormTSY4 frame;
  frame.show();
  ASSERT_TRUE(frame.OpenFontFile(file)) << Errors.join("\n").toStdString();
  // First Save with the dialog cancelled: the proposal is the same name with .ttf, and nothing is
  // written.
  SaveName.clear();  // cancelled
  frame.ActionSave()->trigger();
  ASSERT_EQ(Proposals.size(), 1);
  EXPECT_EQ(Proposals[0], Temp.filePath("c.ttf"));
  // A name without an extension gets .ttf added, and the overview takes the new file's title.
  SaveName = Temp.filePath("d");  // no extension: .ttf is added
  frame.ActionSave()->trigger();
  EXPECT_TRUE(QFileInfo::exists(Temp.filePath("d.ttf")));
  EXPECT_EQ(frame.ActiveOverview()->windowTitle(), "d.ttf[*]");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), original);
  TTrueTypeFont reloaded;
  reloaded.LoadFromFile(Temp.filePath("d.ttf").toStdString());
  EXPECT_EQ(reloaded.GlyphCount(), frame.ActiveOverview()->Manager().Font().GlyphCount());
}

TEST_F(TMainFormTSY4Test, ClosingAModifiedFontAsksAndCancelKeepsItOpen) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  const QString file = CopyOf(kDejaVu, "e.ttf");
  TMainFormTSY4 frame;
  ASSERT_TRUE(OpenAndShift(frame, file));
  Answer = QMessageBox::Cancel;
  frame.ActionClose()->trigger();
  // The short wait lets the deferred close and deletion of the sub window run before the checks.
  QTest::qWait(20);
  ASSERT_EQ(Questions.size(), 1);
  EXPECT_EQ(Questions[0], "Do you want to save changes you made to font " + file + "?");
  ASSERT_NE(frame.ActiveOverview(), nullptr);
  EXPECT_TRUE(frame.ActiveOverview()->Manager().IsModified());
  // Closing the frame asks the same question and, answered Cancel, refuses; the overview stays and
  // no recent file is added.
  EXPECT_FALSE(frame.close());  // Exit is refused the same way
  EXPECT_EQ(frame.Overviews().size(), 1);
  EXPECT_TRUE(frame.RecentFiles().isEmpty());

  Answer = QMessageBox::No;
  frame.ActionClose()->trigger();
  // Save is disabled at once on close, before the overview's deferred deletion has run.
  EXPECT_FALSE(frame.ActionSave()->isEnabled());  // at once, not only after the deletion
  QTest::qWait(20);
  EXPECT_TRUE(frame.Overviews().isEmpty());
  // A closed font goes onto the recent files list, and reopening it removes it again (checked at
  // the end).
  EXPECT_EQ(frame.RecentFiles(), QStringList{file});
  // The file on disk was not written.
  TTrueTypeFont reloaded;
  reloaded.LoadFromFile(file.toStdString());
  TTrueTypeFont original;
  original.LoadFromFile(kDejaVu.toStdString());
  // The file on disk still has the first x of the system's DejaVu, so answering No wrote nothing.
  EXPECT_EQ(FirstX(reloaded), FirstX(original));
  // Reopening takes it off the list again.
  ASSERT_TRUE(frame.OpenFontFile(file));
  EXPECT_TRUE(frame.RecentFiles().isEmpty());
}

TEST_F(TMainFormTSY4Test, AnsweringYesSavesBeforeClosing) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  const QString file = CopyOf(kDejaVu, "f.ttf");
  TMainFormTSY4 frame;
  ASSERT_TRUE(OpenAndShift(frame, file));
  const double shifted = FirstX(frame.ActiveOverview()->Manager().Font());
  Answer = QMessageBox::Yes;
  // CloseAllFonts returns true once the Yes answer has saved the shifted glyph.
  EXPECT_TRUE(frame.CloseAllFonts());
  QTest::qWait(20);
  EXPECT_TRUE(frame.Overviews().isEmpty());
  TTrueTypeFont reloaded;
  reloaded.LoadFromFile(file.toStdString());
  EXPECT_EQ(FirstX(reloaded), shifted);
}

TEST_F(TMainFormTSY4Test, TheUndoButtonsListTheLevelsAndEntryNUndoesNLevels) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  TMainFormTSY4 frame;
  frame.show();
  ASSERT_TRUE(frame.OpenFontFile(kDejaVu));
  TTrueTypeFontManager& m = frame.ActiveOverview()->Manager();
  // With no levels, Repeat shows a fixed caption and "Can't Repeat" as its tool tip and is
  // disabled.
  EXPECT_EQ(frame.ActionRepeat()->text(), "Repe&at");
  EXPECT_EQ(frame.ActionRepeat()->toolTip(), "Can't Repeat");
  EXPECT_FALSE(frame.ActionRepeat()->isEnabled());
  for (int i = 0; i < 3; ++i) ShiftGlyph(m);
  frame.UpdateInterface();
  auto entries = [](QMenu* Menu) {
    // The list menus are filled when they are about to show, so the signal is emitted by hand
    // before the entries are read.
    emit Menu->aboutToShow();
    QStringList texts;
    for (QAction* a : Menu->actions()) texts << a->text();
    return texts;
  };
  const QStringList undo = entries(frame.UndoList());
  ASSERT_EQ(undo.size(), 3);

  EXPECT_EQ(frame.ActionUndo()->text(), "&Undo " + undo[0]);
  // The second entry undoes the two newest levels in one go.
  frame.UndoList()->actions()[1]->trigger();
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
  EXPECT_EQ(entries(frame.UndoList()).size(), 1);
  EXPECT_EQ(entries(frame.RedoList()).size(), 2);
  EXPECT_EQ(frame.ActionRedo()->text(), "&Redo " + undo[1]);
  // Redo entry 1 likewise redoes both levels, leaving three to undo and none to redo.
  frame.RedoList()->actions()[1]->trigger();
  EXPECT_EQ(entries(frame.UndoList()).size(), 3);
  EXPECT_TRUE(entries(frame.RedoList()).isEmpty());
}

TEST_F(TMainFormTSY4Test, InstallingAModifiedFontAsksBeforeSavingAndNoLeavesTheFileAlone) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  const QString file = CopyOf(kDejaVu, "i.ttf");
  QStringList asked;
  // The frame's own question is replaced with one that always answers No. It is restored right
  // after the trigger, so the rest of the test and later tests see the old one.
  const TMainFormTSY4::TQuestion previous = TMainFormTSY4::SetQuestion([&](QWidget*, const QString& Text) {
    asked.append(Text);
    return QMessageBox::No;
  });
  TMainFormTSY4 frame;
  ASSERT_TRUE(OpenAndShift(frame, file));
  // Install is owned by the frame and placed in the Font menu, so triggering it goes through the
  // frame's save check.
  ASSERT_EQ(frame.ActionInstall()->parent(), &frame);
  EXPECT_TRUE(frame.FontMenu()->actions().contains(frame.ActionInstall()));
  frame.ActionInstall()->trigger();
  TMainFormTSY4::SetQuestion(previous);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0], "In order to install the font you must save the font.\n\rDo you want to save the font to file " +
                          file + "?");
  // No: nothing saved, nothing installed, the change still pending.
  TTrueTypeFont reloaded;
  reloaded.LoadFromFile(file.toStdString());
  TTrueTypeFont original;
  original.LoadFromFile(kDejaVu.toStdString());
  EXPECT_EQ(FirstX(reloaded), FirstX(original));
  EXPECT_TRUE(frame.ActiveOverview()->Manager().IsModified());
  EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(TMainFormTSY4Test, OpeningAFileThatIsNoFontShowsTheErrorAndOpensNothing) {
  const QString text = Temp.filePath("notes.ttf");
  {
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("just some words, not a font at all\n");
  }
  TMainFormTSY4 frame;
  // A file that is not a font and a missing file each give one error and open no overview. Each
  // message either starts with "Error opening " or ends with the TrueType identification text.
  EXPECT_FALSE(frame.OpenFontFile(text));
  EXPECT_FALSE(frame.OpenFontFile(Temp.filePath("missing.ttf")));
  ASSERT_EQ(Errors.size(), 2);
  for (const QString& e : Errors)
    EXPECT_TRUE(e.startsWith("Error opening ") || e.endsWith("cannot be identified as a TrueType font file.")) << e.toStdString();
  EXPECT_TRUE(frame.Overviews().isEmpty());
  EXPECT_FALSE(frame.ActionSave()->isEnabled());
}

TEST_F(TMainFormTSY4Test, ALargeFontPaintsOnlyTheVisibleCellsWhereverItIsScrolled) {
  if (!QFileInfo::exists(kDroid)) GTEST_SKIP() << "Droid Sans Fallback is not installed";
  TMainFormTSY4 frame;
  frame.resize(900, 650);
  frame.show();
  ASSERT_TRUE(frame.OpenFontFile(kDroid));
  TGlyphGrid* grid = frame.ActiveOverview()->Grid();
  const int count = int(frame.ActiveOverview()->Manager().Font().GlyphCount());
  ASSERT_GT(count, 40000);
  // Focusing the last glyph scrolls the grid to the end and selects that glyph alone, as the final
  // check shows.
  grid->FocusGlyph(count - 1);
  test::GrabWidget(&frame, "mainwindow_droid_end");
  EXPECT_GT(grid->LastPaintedCells(), 0);
  EXPECT_LT(grid->LastPaintedCells(), 200);
  // GlyphAt at the centre of a cell returns that cell's glyph, even far down a large font.
  EXPECT_EQ(grid->GlyphAt(grid->CellRect(count - 1).center()), count - 1);
  EXPECT_EQ(frame.ActiveOverview()->Manager().SelectedGlyphs().Glyphs(), std::vector<int32_t>({count - 1}));
}

TEST_F(TMainFormTSY4Test, TFontOverviewFormDrawsNoOutlinesForAFontWithoutUnitsPerEm) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  QByteArray bytes = [&] { QFile f(kDejaVu); f.open(QIODevice::ReadOnly); return f.readAll(); }();
  auto u16 = [&](int At) { return (uchar(bytes[At]) << 8) | uchar(bytes[At + 1]); };
  auto u32 = [&](int At) { return (quint32(u16(At)) << 16) | quint32(u16(At + 2)); };
  bool patched = false;
  // Walks the table directory: numTables is at byte 4, records start at 12 and are 16 bytes each,
  // and a table's offset sits 8 bytes into its record. unitsPerEm is at offset 18 in head, and
  // both of its bytes are set to 0.
  for (int i = 0; i < u16(4); ++i) {
    const int record = 12 + 16 * i;
    if (bytes.mid(record, 4) != "head") continue;
    const int unitsPerEm = int(u32(record + 8)) + 18;
    bytes[unitsPerEm] = 0;
    bytes[unitsPerEm + 1] = 0;
    patched = true;
  }
  ASSERT_TRUE(patched);
  const QString file = Temp.filePath("zero-em.ttf");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  TMainFormTSY4 frame;
  frame.show();
  ASSERT_TRUE(frame.OpenFontFile(file)) << Errors.join("\n").toStdString();
  TGlyphGrid* grid = frame.ActiveOverview()->Grid();
  const QImage cells = grid->viewport()->grab().toImage();
  // The grid still paints its cells, but with unitsPerEm at zero the cell of glyph 36 holds no
  // dark outline pixels.
  EXPECT_GT(grid->LastPaintedCells(), 10);
  const QRect cell = grid->CellRect(36).adjusted(4, TGlyphGrid::kCaptionHeight + 6, -5, -5);
  int dark = 0;
  for (int y = cell.top(); y <= cell.bottom(); ++y)
    for (int x = cell.left(); x <= cell.right(); ++x)
      if (qGray(cells.pixel(x, y)) < 80) ++dark;
  EXPECT_EQ(dark, 0);
}

TEST_F(TMainFormTSY4Test, ATableEditFromTheFormatMenuShowsTheModifiedMark) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  TMainFormTSY4 frame;
  frame.show();
  ASSERT_TRUE(frame.OpenFontFile(CopyOf(kDejaVu, "a.ttf")));
  TFontOverviewForm* form = frame.ActiveOverview();
  ASSERT_FALSE(form->isWindowModified());
  // The edit changes a table and no glyph: DejaVu's gasp ranges all deleted.
  test::TPressing ok([](QDialog& D) { dynamic_cast<TGaspForm&>(D).DeleteAllAction()->trigger(); });
  QAction* grayscale = nullptr;
  // The Format menu's Grayscale action is found by its text among all of the frame's actions.
  for (QAction* action : frame.findChildren<QAction*>())
    if (action->text() == QStringLiteral("&Grayscale...")) grayscale = action;
  ASSERT_NE(grayscale, nullptr);
  grayscale->trigger();
  // The edit is recorded as one undo level and sets the modified mark even though no glyph
  // changed.
  EXPECT_EQ(form->Manager().History().UndoCaption(), "Edit Grayscale");
  EXPECT_TRUE(form->isWindowModified());
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
  Answer = QMessageBox::No;
}

// Returns the sub window holding Form, or nullptr when none does.
QMdiSubWindow* SubOf(TMainFormTSY4& Frame, QWidget* Form) {
  for (QMdiSubWindow* sub : Frame.MdiArea()->subWindowList())
    if (sub->widget() == Form) return sub;
  return nullptr;
}

// File > Exit, clicked with the mouse after a Save As, ends the program.
TEST_F(TMainFormTSY4Test, FileExitByMouseClosesTheFrameAfterASaveAs) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  TMainFormTSY4 frame;
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  ASSERT_TRUE(frame.OpenFontFile(CopyOf(kDejaVu, "a.ttf")));
  SaveName = Temp.filePath("b.ttf");
  frame.ActionSaveAs()->trigger();
  ASSERT_TRUE(QFileInfo::exists(SaveName));
  // The File menu opened by a click on its title, then Exit clicked.
  QMenuBar* bar = frame.menuBar();
  // The menu bar's first action is the File menu's title; a click at its centre opens the menu.
  QAction* fileTitle = bar->actions().at(0);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(fileTitle).center());
  QMenu* file = fileTitle->menu();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
  QAction* exit = nullptr;
  for (QAction* a : file->actions())
    if (a->text() == QStringLiteral("E&xit")) exit = a;
  ASSERT_NE(exit, nullptr);
  QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(exit).center());
  // The wait lets the Exit click's close run before the frame's visibility is checked.
  QTest::qWait(50);
  EXPECT_FALSE(frame.isVisible());
}

// Closing a glyph editor leaves its font modified and marked so, and brings
// its own font's overview to the front, not another font's.
TEST_F(TMainFormTSY4Test, ClosingAGlyphEditorKeepsTheMarkAndActivatesItsOwnOverview) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  TMainFormTSY4 frame;
  frame.show();
  ASSERT_TRUE(frame.OpenFontFile(CopyOf(kDejaVu, "a.ttf")));
  TFontOverviewForm* first = frame.ActiveOverview();
  ASSERT_TRUE(frame.OpenFontFile(CopyOf(kDejaVu, "b.ttf")));
  TFontOverviewForm* second = frame.ActiveOverview();
  ASSERT_NE(first, second);
  frame.OpenGlyphEditor(first, 36);
  QApplication::processEvents();
  ASSERT_NE(frame.ActiveGlyphEditor(), nullptr);
  ShiftGlyph(first->Manager());
  frame.UpdateInterface();
  ASSERT_TRUE(first->isWindowModified());
  // The active sub window is the editor on the first font's glyph 36; closing it must bring back
  // that font's overview, not the second one.
  frame.MdiArea()->activeSubWindow()->close();
  QTest::qWait(20);
  EXPECT_EQ(frame.ActiveGlyphEditor(), nullptr);
  EXPECT_EQ(frame.MdiArea()->activeSubWindow(), SubOf(frame, first));
  EXPECT_TRUE(first->isWindowModified());
  // The mark shows both on the form and on its sub window's title.
  EXPECT_TRUE(SubOf(frame, first)->isWindowModified());
  EXPECT_FALSE(second->isWindowModified());
}

// Ctrl+Tab in a modal dialog stays in the dialog: the windows behind it do
// not change places.
TEST_F(TMainFormTSY4Test, CtrlTabInAModalDialogLeavesTheWindowsBehindAlone) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  TMainFormTSY4 frame;
  frame.show();
  ASSERT_TRUE(frame.OpenFontFile(CopyOf(kDejaVu, "a.ttf")));
  ASSERT_TRUE(frame.OpenFontFile(CopyOf(kDejaVu, "b.ttf")));
  QMdiSubWindow* active = frame.MdiArea()->activeSubWindow();
  QDialog dialog(frame.ActiveOverview());
  auto* field = new QLineEdit(&dialog);
  QMdiSubWindow* during = nullptr;
  // WhenModal runs the lambda once the dialog is modal; two Ctrl+Tab presses in the field leave
  // the frame's active sub window unchanged.
  test::WhenModal<QDialog>([&](QDialog* D) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Tab, Qt::ControlModifier);
    during = frame.MdiArea()->activeSubWindow();
    D->reject();
  });
  dialog.exec();
  EXPECT_EQ(during, active);
  EXPECT_EQ(frame.MdiArea()->activeSubWindow(), active);
}

// The editor's mouse coordinates leave the status bar with the editor.
TEST_F(TMainFormTSY4Test, TheOverviewShowsNoCoordinatesLeftByAnEditor) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  TMainFormTSY4 frame;
  frame.show();
  ASSERT_TRUE(frame.OpenFontFile(CopyOf(kDejaVu, "a.ttf")));
  TFontOverviewForm* overview = frame.ActiveOverview();
  frame.OpenGlyphEditor(overview, 36);
  QApplication::processEvents();
  TGlyphEditForm* editor = frame.ActiveGlyphEditor();
  ASSERT_NE(editor, nullptr);
  // Emitting the editor's status signal puts the coordinates into the frame's status bar panels.
  emit editor->showEditStatus(QStringLiteral("x: 120  y: 300"), QStringLiteral("1 contour"));
  // The panels are collected once; shown() joins the texts of the visible ones, so a hidden panel
  // does not count as showing coordinates.
  QList<QLabel*> panels = frame.statusBar()->findChildren<QLabel*>();
  auto shown = [&] {
    QStringList texts;
    for (QLabel* l : panels)
      if (l->isVisible()) texts << l->text();
    return texts.join(QLatin1Char('|'));
  };
  ASSERT_TRUE(shown().contains(QStringLiteral("x: 120"))) << shown().toStdString();
  frame.MdiArea()->setActiveSubWindow(SubOf(frame, overview));
  QApplication::processEvents();
  // After the overview is activated and the interface refreshed, no visible panel may still hold
  // the editor's coordinates.
  frame.UpdateInterface();
  EXPECT_FALSE(shown().contains(QStringLiteral("x: 120"))) << shown().toStdString();
}

// Insert > Contour... starts a new contour as the Glyph toolbar's button does.
TEST_F(TMainFormTSY4Test, InsertContourFromTheMenuStartsANewContour) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  TMainFormTSY4 frame;
  frame.show();
  ASSERT_TRUE(frame.OpenFontFile(CopyOf(kDejaVu, "a.ttf")));
  QAction* item = nullptr;
  for (QAction* a : frame.InsertMenu()->actions())
    if (a->text() == QStringLiteral("&Contour...")) item = a;
  ASSERT_NE(item, nullptr);
  frame.UpdateInterface();
  // Without a glyph editor the item is disabled; it is enabled once an editor on glyph 36 is
  // active.
  EXPECT_FALSE(item->isEnabled());  // no editor
  frame.OpenGlyphEditor(frame.ActiveOverview(), 36);
  QApplication::processEvents();
  frame.UpdateInterface();
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  // The menu item checks the same drawing action the Glyph toolbar uses and sets the editor's
  // EditState to 18.
  EXPECT_TRUE(frame.DrawingAction(TMainFormTSY4::TDrawingAction::InsertContour)->isChecked());
  EXPECT_EQ(frame.ActiveGlyphEditor()->EditState(), 18);
  // The new contour is cancelled so the editor is not left in the middle of drawing one.
  frame.ActiveGlyphEditor()->CancelNewContour();
}

}  // namespace
}  // namespace tsy

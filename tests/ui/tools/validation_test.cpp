// The font validation wizard, its progress window, the glyph validation
// report, and the Validation toolbar of the frame with a real font.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include "application/tsyapplication.h"
#include "core/document/glyphcommands_support.h"
#include "fontfile/primitives.h"
#include "fontfile/tables/hmtx.h"
#include "glyphedit/glypheditform.h"
#include "settings/registrysettings.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"
#include "support/modal.h"
#include "support/mouse.h"
#include "support/screenshot.h"
#include "tools/glyphproblemreportform.h"
#include "tools/problemreportform.h"
#include "tools/problemreportmodel.h"
#include "tools/problemreportthread.h"
#include "tools/validationwizardform.h"

namespace tsy {
namespace {

// The points are added in the order given, so the order alone sets the contour's direction.
TContour Ring(std::initializer_list<TTrueTypePoint> Points) {
  TContour c;
  for (const TTrueTypePoint& p : Points) c.AddPoint(p);
  return c;
}

// A square of Size at (X, Y), clockwise (an outer contour).
TContour Square(double X, double Y, double Size) {
  // Size 4 at (0, 0) gives the corners (0,0), (0,4), (4,4) and (4,0), in that order.
  return Ring({{X, Y, true}, {X, Y + Size, true}, {X + Size, Y + Size, true}, {X + Size, Y, true}});
}

std::unique_ptr<TOutlineSimple> SimpleOf(std::vector<TContour> Contours) {
  auto s = std::make_unique<TOutlineSimple>();
  s->Contours = std::move(Contours);
  return s;
}

// Puts Outline at G (bounds, bearing at the left edge), members linked.
void Plant(TTrueTypeFont& F, int G, std::unique_ptr<TOutlineBase> Outline) {
  // The order matters: references are resolved before UpdateBounds, so a composite's bounds can
  // use its linked members, and the bearing is taken from XMin afterwards; an XMin of 49.5 gives a
  // bearing of 50 through RoundHalfUp.
  F.Outlines.SetOutline(G, std::move(Outline));
  F.Outlines.ResolveReferences();
  F.Outlines.Items(size_t(G))->UpdateBounds();
  F.Hmtx()->SetLeftSideBearing(G, RoundHalfUp(F.Outlines.Items(size_t(G))->Bounds.XMin));
}

// Writes the glyph's outline snapshot, then its bearing and its advance, into one byte vector, so
// two states compare byte for byte; an undo has to restore all three.
std::vector<uint8_t> GlyphState(const TTrueTypeFont& F, int G) {
  TMemoryStream m;
  F.Outlines.WriteSnapshot(G, m);
  WriteInt16(m, F.Hmtx()->LeftSideBearing(G));
  WriteUInt16(m, F.Hmtx()->AdvanceWidth(G));
  return m.Bytes();
}

// Four dialogs are replaced by recorders: error display, fix warning, report save name and report
// information. M holds the test font with problems planted in two glyphs.
class ValidationWindows : public ::testing::Test {
protected:
  void SetUp() override {
    // Each Set call returns the hook it replaces, and TearDown restores it; anything sent to the
    // error display fails the test in TearDown.
    PreviousError = TTsyApplication::SetErrorDisplay([this](const QString& M) { Errors.append(M); });
    PreviousWarning = TValidationWizardForm::SetFixWarning([this](QWidget*, const QString& Text, bool& DontShow) {
      Warnings.append(Text);
      DontShow = TickDontShow;
      return AnswerYes;
    });
    // The save-name hook records the proposed name and returns SaveAs as the chosen path.
    PreviousSave = SetReportSaveNameDialog([this](QWidget*, const QString& Proposed) {
      Proposals.append(Proposed);
      return SaveAs;
    });
    PreviousInformation = SetReportInformation([this](QWidget*, const QString& Text) { Informations.append(Text); });
    // The file name is what the report's proposed name is built from ("MyFont").
    tsytest::BuildCommandFont(M);
    M.SetFileName("/some/folder/MyFont.ttf");
    // A clean font but for two glyphs: glyph 2 gets a proper hole, composite
    // 3's members are moved apart; glyph 1 gets a two-point contour left of
    // its box (composite 3 uses it), glyph 6 a redundant point.
    TTrueTypeFont& f = M.Font();
    // The inner ring runs (200,100) → (300,100) → (300,200) → (200,200), turning the other way
    // from Square.
    Plant(f, 2, SimpleOf({tsytest::Box(100, 0, 400, 700), Ring({{200, 100, true}, {300, 100, true},
                                                                 {300, 200, true}, {200, 200, true}})}));
    // Member 1 of composite 3 is shifted 500 units to the right.
    static_cast<TOutlineComposite*>(f.Outlines.Items(3))->Members[1].OffsetX = 500;
    // The ring (0,0)–(10,0) has two points; the report lists glyph 1 under "Contours with one or
    // two points".
    Plant(f, 1, SimpleOf({tsytest::Box(50, 0, 450, 600), Ring({{0, 0, true}, {10, 0, true}})}));
    // (50,500) lies on the straight top edge between (20,500) and (80,500), so this five-point
    // ring has one redundant point, and a fix leaves four.
    Plant(f, 6, SimpleOf({Ring({{20, 0, true}, {20, 500, true}, {50, 500, true}, {80, 500, true}, {80, 0, true}})}));
    // Composite 3 was not placed with Plant, so its bounds and bearing are redone by hand after
    // the changes to its member and to glyph 1.
    f.Outlines.Items(3)->UpdateBounds();
    f.Hmtx()->SetLeftSideBearing(3, RoundHalfUp(f.Outlines.Items(3)->Bounds.XMin));
  }
  void TearDown() override {
    TTsyApplication::SetErrorDisplay(PreviousError);
    TValidationWizardForm::SetFixWarning(PreviousWarning);
    SetReportSaveNameDialog(PreviousSave);
    SetReportInformation(PreviousInformation);
    // Any error shown during the test makes it fail here, with the texts joined into the message.
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
  }

  // A memory backend keeps the wizard's setting writes away from the shared settings instance.
  TRegistrySettings Settings{std::make_shared<TMemorySettingsBackend>()};
  TTrueTypeFontManager M;
  QStringList Errors, Warnings, Proposals, Informations;
  bool AnswerYes = true, TickDontShow = false;
  QString SaveAs;
  TTsyApplication::TErrorDisplay PreviousError;
  TValidationWizardForm::TFixWarning PreviousWarning;
  TReportSaveName PreviousSave;
  TReportInformation PreviousInformation;
};

TEST_F(ValidationWindows, WizardPagesAndTheNextButton) {
  // The wizard opens on the validation page; HintingLabel shows while some glyph still has
  // instructions.
  TValidationWizardForm wizard(M, "/some/folder/MyFont.ttf", nullptr, &Settings);
  EXPECT_EQ(wizard.Page(), TValidationWizardForm::pgValidation);
  EXPECT_FALSE(wizard.BackButton()->isEnabled());
  EXPECT_TRUE(wizard.NextButton()->isEnabled());
  EXPECT_FALSE(wizard.FixBox()->isChecked());
  EXPECT_FALSE(wizard.HintingLabel()->isHidden()) << "glyph 4 has instructions";
  test::GrabWidget(&wizard, "validation_wizard_intro");

  wizard.NextButton()->click();
  EXPECT_EQ(wizard.Page(), TValidationWizardForm::pgSettings);
  EXPECT_TRUE(wizard.BackButton()->isEnabled());
  test::GrabWidget(&wizard, "validation_wizard_settings");
  // Every test box starts checked; clicking each one leaves none checked, so Next is disabled with
  // nothing to run.
  for (int i = 0; i < TValidationWizardForm::kTestCount; ++i) {
    EXPECT_TRUE(wizard.TestBox(i)->isChecked());
    wizard.TestBox(i)->click();
  }
  EXPECT_FALSE(wizard.NextButton()->isEnabled());
  // "Fix detected problems" is no test: Next stays off. Answering No to the
  // warning clears the box again.
  AnswerYes = false;
  // Checking Fix asks first through the warning hook; answering No leaves the box unchecked.
  wizard.FixBox()->click();
  EXPECT_FALSE(wizard.FixBox()->isChecked());
  EXPECT_FALSE(wizard.NextButton()->isEnabled());
  ASSERT_EQ(Warnings.size(), 1);
  EXPECT_EQ(Warnings[0], TValidationWizardForm::FixWarningText());
  AnswerYes = true;
  TickDontShow = true;
  // Yes with the tick set checks the box and switches the setting off.
  wizard.FixBox()->click();
  EXPECT_TRUE(wizard.FixBox()->isChecked());
  EXPECT_FALSE(Settings.WarnBeforeActivatingFixFeature());
  EXPECT_FALSE(wizard.NextButton()->isEnabled());
  // Unchecking and checking again asks nothing now that the setting is off.
  wizard.FixBox()->click();
  wizard.FixBox()->click();
  EXPECT_EQ(Warnings.size(), 2) << "no warning once switched off";

  // One test box back on is enough to enable Next.
  wizard.TestBox(5)->click();
  EXPECT_TRUE(wizard.NextButton()->isEnabled());
  wizard.BackButton()->click();
  EXPECT_EQ(wizard.Page(), TValidationWizardForm::pgValidation);
  EXPECT_FALSE(wizard.BackButton()->isEnabled());
  EXPECT_TRUE(wizard.NextButton()->isEnabled());
}

TEST_F(ValidationWindows, WizardRunWithoutFixingReportsAndSaves) {
  TValidationWizardForm wizard(M, "/some/folder/MyFont.ttf", nullptr, &Settings);
  // The first Next goes to the settings page; the second runs the tests and lands on the report
  // page.
  wizard.NextButton()->click();
  wizard.NextButton()->click();
  ASSERT_EQ(wizard.Page(), TValidationWizardForm::pgReport);
  EXPECT_EQ(wizard.InfoLabel()->text(), "2 glyphs have problems.");
  EXPECT_FALSE(wizard.BackButton()->isEnabled());
  // On the report page, Back and Cancel are disabled and Next turns into Close.
  EXPECT_FALSE(wizard.CancelButton()->isEnabled());
  EXPECT_EQ(wizard.NextButton()->text(), "&Close");
  EXPECT_FALSE(wizard.FixRequested());
  // A run without Fix leaves the font unmodified.
  EXPECT_FALSE(M.IsModified());
  // The tree: both glyph nodes expanded, their test nodes not.
  QTreeView* view = wizard.ReportView();
  ASSERT_EQ(view->model()->rowCount(), 2);
  const QModelIndex glyph = view->model()->index(0, 0);
  EXPECT_TRUE(view->isExpanded(glyph));
  EXPECT_FALSE(view->isExpanded(view->model()->index(0, 0, glyph)));
  EXPECT_EQ(glyph.data(TProblemReportModel::GlyphIndexRole).toInt(), 1);
  EXPECT_EQ(view->model()->index(0, 0, glyph).data().toString(), "Contours with one or two points");
  wizard.resize(520, 560);
  test::GrabWidget(&wizard, "validation_wizard_report");

  QTemporaryDir temp;
  SaveAs = temp.filePath("report.txt");
  // Save proposes "Validation Report " plus the font file's base name and ".txt", then writes
  // exactly ReportText of the report root to the chosen path.
  wizard.SaveButton()->click();
  ASSERT_EQ(Proposals.size(), 1);
  EXPECT_EQ(Proposals[0], "Validation Report MyFont.txt");
  QFile saved(SaveAs);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll().toStdString(), ReportText(wizard.ReportRoot()));

  // A double click on a glyph node closes the wizard and names the glyph.
  const QRect cell = view->visualRect(view->model()->index(1, 0));
  // Row 1 is glyph 6; a double click on it closes the wizard with Accepted and makes 6 the glyph
  // to open.
  test::DoubleClick(view->viewport(), cell.center());
  EXPECT_EQ(wizard.GlyphToOpen(), 6);
  EXPECT_EQ(wizard.result(), QDialog::Accepted);
}

// Fix, then the same wizard once more without fixing: the repairs went with
// the history at the first run, and the font counts as modified.
TEST_F(ValidationWindows, WizardFixRunClearsTheHistory) {
  // Removes glyph 4's hinting and marks the history saved, so an undo level exists before the fix
  // run.
  ASSERT_TRUE(M.RemoveGlyphHintingIfNeeded(4));
  M.History().MarkSaved();
  // With the setting on, the wizard opens with Fix already checked.
  Settings.SetTestFixDetectedProblems(true);
  TValidationWizardForm wizard(M, "/some/folder/MyFont.ttf", nullptr, &Settings);
  EXPECT_TRUE(Warnings.isEmpty()) << "loading the boxes never asks";
  EXPECT_TRUE(wizard.HintingLabel()->isHidden()) << "the only hinted glyph lost its hinting";
  wizard.NextButton()->click();
  wizard.NextButton()->click();
  ASSERT_EQ(wizard.Page(), TValidationWizardForm::pgReport);
  // Both problem glyphs are fixed, the fix run clears the whole history including the level from
  // above, and the font counts as modified.
  EXPECT_EQ(wizard.InfoLabel()->text(), "2 glyphs have been (partially) fixed. 0 glyphs still have problems.");
  EXPECT_TRUE(wizard.FixRequested());
  EXPECT_FALSE(M.History().CanUndo());
  EXPECT_TRUE(M.IsModified());
  // Glyph 6 has lost its redundant point: five points become four.
  EXPECT_EQ(M.Font().Outlines.Items(6)->GetPointCount(), 4);
}

TEST_F(ValidationWindows, ProgressWindowCancelAndFailure) {
  // One glyph of 16,000 small contours: the tests run for a long while, and
  // the close box must stop them and wait for the worker.
  auto noisy = std::make_unique<TOutlineSimple>();
  // 160 squares per row at a 6-unit pitch, 100 rows: the squares of size 4 cover (0,0) to
  // (958,598) and never touch, being 2 units apart.
  for (int i = 0; i < 16000; ++i) noisy->Contours.push_back(Square((i % 160) * 6, (i / 160) * 6, 4));
  Plant(M.Font(), 7, std::move(noisy));
  TRecurReportList root;
  bool visibleAfterClose = false;
  {
    TGenerateProblemReportForm progress(M, root, nullptr, &Settings);
    // The run is limited to glyph 7.
    progress.Thread().SetSingleGlyph(7);
    // The callback runs once the dialog is modal; closing while the worker runs disables Cancel
    // and keeps the window shown until the worker has stopped.
    test::WhenModal<TGenerateProblemReportForm>([&](TGenerateProblemReportForm* Form) {
      test::GrabWidget(Form, "validation_progress");
      Form->close();
      visibleAfterClose = Form->isVisible();
      EXPECT_FALSE(Form->CancelButton()->isEnabled());
    });
    // The stopped run ends Rejected, and the font is back with the manager.
    EXPECT_EQ(progress.exec(), QDialog::Rejected);
    EXPECT_FALSE(M.FontOwnedByWorker());
  }
  EXPECT_TRUE(visibleAfterClose) << "the window waits for the worker";

  // A glyph the font does not have: the run fails, the window says so and
  // waits for Close.
  TGenerateProblemReportForm failing(M, root, nullptr, &Settings);
  // 99 is past the font's last glyph.
  failing.Thread().SetSingleGlyph(99);
  QString shown;
  // Polls every 10 ms, up to 500 times (about 5 seconds), until the form reports the failure; it
  // then checks that the button reads Close and is enabled, and clicks it. The timers are parented
  // to the form, so none outlives it.
  std::function<void(TGenerateProblemReportForm*, int)> whenFailed = [&](TGenerateProblemReportForm* Form, int Tries) {
    if (!Form->Failed() && Tries > 0) {
      QTimer::singleShot(10, Form, [&, Form, Tries] { whenFailed(Form, Tries - 1); });
      return;
    }
    shown = Form->TextLabel()->text();
    EXPECT_TRUE(Form->Failed());
    EXPECT_EQ(Form->CancelButton()->text(), "Close");
    EXPECT_TRUE(Form->CancelButton()->isEnabled());
    Form->CancelButton()->click();
  };
  test::WhenModal<TGenerateProblemReportForm>([&](TGenerateProblemReportForm* Form) { whenFailed(Form, 500); });
  EXPECT_EQ(failing.exec(), QDialog::Rejected);
  EXPECT_EQ(shown, TGenerateProblemReportForm::FailureText());
}

TEST_F(ValidationWindows, GlyphReport) {
  // Glyph 5 has no problems: the call returns -1 and only shows the congratulations text.
  EXPECT_EQ(ShowGlyphValidationReport(M, 5, nullptr, &Settings), -1);
  EXPECT_EQ(Informations, QStringList{"Congratulations! No problems were found."});

  QString proposed;
  int rows = 0;
  // For glyph 6 the report window is modal; the callback records the proposed name and the row
  // count, then double-clicks row 0, which closes the window and makes the call return 6.
  test::WhenModal<TGlyphProblemReportForm>([&](TGlyphProblemReportForm* Form) {
    proposed = Form->ProposedReportName();
    QTreeView* view = Form->ReportView();
    rows = view->model()->rowCount();
    view->expandAll();
    Form->resize(420, 300);
    test::GrabWidget(Form, "glyph_validation_report");
    test::DoubleClick(view->viewport(), view->visualRect(view->model()->index(0, 0)).center());
  });
  EXPECT_EQ(ShowGlyphValidationReport(M, 6, nullptr, &Settings), 6);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(proposed, "Problems_GlyphIndex_6.txt");
}

// The frame with DejaVu Sans: each repair button on a glyph with its
// problem records one undo level, and undoing it restores the glyph exactly.
class ValidationToolbar : public ::testing::Test {
protected:
  void SetUp() override {
    // Problem detection is switched on so the toolbar buttons follow the problems of the glyph
    // being edited.
    Previous = TTsyApplication::SetErrorDisplay([this](const QString& M) { Errors.append(M); });
    TRegistrySettings::Instance().SetEnableGlyphProblemDetection(true);
    Frame = std::make_unique<TMainFormTSY4>();
    Frame->resize(1100, 760);
    Frame->show();
    ASSERT_TRUE(Frame->OpenFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    Form = Frame->ActiveOverview();
    // M points into the form that Frame owns, and stays valid until TearDown resets Frame.
    M = &Form->Manager();
  }
  void TearDown() override {
    // The frame is destroyed before the error display is restored, so errors raised while it
    // closes are still recorded.
    Frame.reset();
    TTsyApplication::SetErrorDisplay(Previous);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
  }
  std::unique_ptr<TMainFormTSY4> Frame;
  TFontOverviewForm* Form = nullptr;
  TTrueTypeFontManager* M = nullptr;
  QStringList Errors;
  TTsyApplication::TErrorDisplay Previous;
};

TEST_F(ValidationToolbar, ButtonsMenusAndHints) {
  QToolBar* bar = Frame->ValidationToolbar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->objectName(), "ToolbarValidation");
  QStringList hints;
  for (QAction* a : bar->actions())
    if (!a->isSeparator()) hints << a->toolTip();
  // Tooltips in toolbar order, separators skipped.
  EXPECT_EQ(hints, (QStringList{"Show glyph validation report", "Enable real-time glyph validation",
                                "Show intersecting components and contours", "Show warning points",
                                "Correct contour directions", "Remove duplicate components and contours",
                                "Remove empty components and contours with one and two points",
                                "Remove redundant points", "Add on-curve extremes"}));
  // An overview is active: every button off, Validate on.
  for (QAction* a : bar->actions())
    if (!a->isSeparator()) EXPECT_FALSE(a->isEnabled()) << a->toolTip().toStdString();
  EXPECT_TRUE(Frame->ActionValidate()->isEnabled());
  const QList<QAction*> font = Frame->FontMenu()->actions();
  // Validate is the last item of the Font menu.
  EXPECT_EQ(font.last()->text(), "&Validate...");

  QStringList bars, hidden;
  for (QAction* a : Frame->menuBar()->actions()) {
    if (a->text() == "&View")
      for (QAction* v : a->menu()->actions())
        if (v->menu() && v->text() == "&Toolbars")
          for (QAction* t : v->menu()->actions()) bars << t->text();
    if (a->text() == "&Edit")
      for (QAction* e : a->menu()->actions())
        if (!e->isVisible()) hidden << e->text();
  }
  // Validation comes directly before Statusbar in the Toolbars submenu.
  EXPECT_EQ(bars.indexOf("&Validation") + 1, bars.indexOf("Stat&usbar"));
  // The Edit menu holds these repair items, hidden.
  EXPECT_TRUE(hidden.contains("Add &On-curve Extremes"));
  EXPECT_TRUE(hidden.contains("Correct Co&ntour Directions"));
}

TEST_F(ValidationToolbar, EachRepairIsOneUndoLevelUndoneExactly) {
  using B = TMainFormTSY4::TValidationButton;
  const int base = 100;  // a glyph of DejaVu Sans to plant problems in
  // (0,0) → (300,0) → (300,300) → (0,300) turns the other way from Square, so as a single contour
  // it has the wrong direction.
  const TContour ccw = Ring({{0, 0, true}, {300, 0, true}, {300, 300, true}, {0, 300, true}});
  struct TCase {
    B Button;
    std::function<std::unique_ptr<TOutlineBase>()> Glyph;
  };
  // Each case plants a glyph whose one problem the button of that case repairs.
  const TCase cases[] = {
      {B::CorrectDirections, [&] { return SimpleOf({ccw}); }},
      {B::RemoveDuplicates, [] { return SimpleOf({Square(0, 0, 300), Square(0, 0, 300)}); }},
      {B::RemoveEmptyAndSmall, [] { return SimpleOf({Square(50, 0, 300), Ring({{0, 0, true}, {10, 0, true}})}); }},
      {B::RemoveRedundantPoints,
       [] {
         // (150,300) lies on the straight edge from (0,300) to (300,300), so it is redundant.
         return SimpleOf({Ring({{0, 0, true}, {0, 300, true}, {150, 300, true}, {300, 300, true}, {300, 0, true}})});
       }},
      {B::AddOnCurveExtremes, [] { return SimpleOf({Ring({{0, 0, true}, {150, 400, false}, {300, 0, true}})}); }},
      {B::RemoveDuplicates,
       [] {
         // A composite that holds the same member twice, which is a duplicate component.
         auto c = std::make_unique<TOutlineComposite>();
         TCompositeMember m;
         m.GlyphIndex = 36;
         c->Members = {m, m};
         return c;
       }},
      {B::RemoveEmptyAndSmall,
       [] {
         // A composite whose second member is an empty glyph, which is an empty component.
         auto c = std::make_unique<TOutlineComposite>();
         TCompositeMember a, empty;
         a.GlyphIndex = 36;
         empty.GlyphIndex = 3;  // the space
         c->Members = {a, empty};
         return c;
       }},
  };
  // The empty-member case depends on glyph 3 being empty.
  ASSERT_EQ(M->Font().Outlines.Items(3)->GetKind(), okEmpty);
  for (const TCase& c : cases) {
    SCOPED_TRACE(Frame->ValidationAction(c.Button)->toolTip().toStdString());
    // After planting, the edit windows are told about the change, and the history is cleared so
    // the count after the trigger is exactly the repair's own level.
    Plant(M->Font(), base, c.Glyph());
    M->EditWindows().GlyphChanged(base);
    M->History().Clear();
    // Opening the editor on the glyph, handling events and updating the interface let the buttons
    // reflect this glyph's problems.
    Frame->ShowGlyphEditor(Form, base);
    QCoreApplication::processEvents();
    Frame->UpdateInterface();
    QAction* button = Frame->ValidationAction(c.Button);
    ASSERT_TRUE(button->isEnabled());
    EXPECT_TRUE(Frame->ValidationAction(B::ShowReport)->isEnabled());
    // Before and after the repair: one undo level, a changed glyph and a disabled button; the undo
    // must bring back the same bytes and enable the button again.
    const auto before = GlyphState(M->Font(), base);
    button->trigger();
    EXPECT_EQ(M->History().UndoList().size(), 1u);
    EXPECT_NE(GlyphState(M->Font(), base), before);
    EXPECT_FALSE(button->isEnabled()) << "the problem is gone";
    M->Undo();
    EXPECT_EQ(GlyphState(M->Font(), base), before);
    Frame->UpdateInterface();
    EXPECT_TRUE(button->isEnabled());
  }
  test::GrabWidget(Frame.get(), "validation_toolbar_frame");
}

}  // namespace
}  // namespace tsy

// The Transform wizard and the Perform Transformation window: composing a
// script, fields committed only when edited, scripts opened and saved, the
// refusal of a program a run cannot use, and a run with its end states.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "controls/extendedspinedit.h"
#include "document/fontmanager.h"
#include "document/transformglyphs.h"
#include "fontfile/tables/hmtx.h"
#include "settings/registrysettings.h"
#include "support/screenshot.h"
#include "tools/performtransformationform.h"
#include "tools/transformform.h"

namespace tsy {
namespace {

// Path of the system font; only the run test needs it and skips without it.
const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// Every test gets a form whose message and warning dialogs are replaced by recorders; the warning
// always answers Yes without ticking "don't show again", so any warning shows up in Warnings and
// lets the action go on.
class TTransformWizardTest : public ::testing::Test {
protected:
  void SetUp() override {
    // SetMessage and SetWarning return the hooks they replace; TearDown restores both, because the
    // lambdas capture this.
    PreviousMessage = TTransformForm::SetMessage([this](QWidget*, const QString& Text) { Messages.append(Text); });
    PreviousWarning = TTransformForm::SetWarning([this](QWidget*, const QString& Text, bool& DontShowAgain) {
      Warnings.append(Text);
      DontShowAgain = false;
      return true;
    });
  }
  void TearDown() override {
    TTransformForm::SetMessage(PreviousMessage);
    TTransformForm::SetWarning(PreviousWarning);
  }
  QTemporaryDir Temp;
  QStringList Messages, Warnings;
  TTransformForm::TMessage PreviousMessage;
  TTransformForm::TWarning PreviousWarning;
};

TEST_F(TTransformWizardTest, ComposingAScriptAndCommittingOnlyEditedFields) {
  // The argument is what SelectedOnly reports: false here, true in the next test.
  TTransformForm form(false);
  EXPECT_EQ(form.windowTitle(), "Transform wizard");
  EXPECT_FALSE(form.RangeGroup()->isEnabled());
  EXPECT_FALSE(form.SelectedOnly());
  // Three groups, fifteen kinds: Bearings comes only from files.
  int kinds = 0;
  // Kinds are counted as the children of the tree's top-level group items.
  for (int g = 0; g < form.FeatureTree()->topLevelItemCount(); ++g) kinds += form.FeatureTree()->topLevelItem(g)->childCount();
  EXPECT_EQ(form.FeatureTree()->topLevelItemCount(), 3);
  EXPECT_EQ(kinds, 15);

  form.AddFeature(tfOutlineRotate);
  form.AddFeature(tfEffectsBold);
  ASSERT_EQ(form.ScriptList()->count(), 2);
  // A new feature starts with its defaults, shown in its line (10.00 degrees around the center),
  // and the last added line becomes current.
  EXPECT_EQ(form.ScriptList()->item(0)->text(), "Rotate 10.00 deg. Center");
  EXPECT_EQ(form.ScriptList()->currentRow(), 1);

  // A loaded 12.5 degrees survives a visit of its line.
  static_cast<TTransformFeatureOutlineRotate&>(form.Program().Items(0)).Angle = 12.5;
  form.SelectLine(0);
  form.SelectLine(1);
  EXPECT_EQ(static_cast<TTransformFeatureOutlineRotate&>(form.Program().Items(0)).Angle, 12.5);

  // An edited field is committed, with the file's precision.
  form.SelectLine(0);
  ASSERT_TRUE(form.Field("Angle (degrees):"));
  // 30.257 is stored as 30.26: two decimals, the precision that the script line also shows.
  form.Field("Angle (degrees):")->setText("30.257");
  // With Around at index 2, the line shows the X position, giving "(120, 0)" instead of "Center".
  form.Choice("Around:")->setCurrentIndex(2);
  form.Field("X Position:")->setText("120");
  form.SelectLine(1);
  const auto& rotate = static_cast<const TTransformFeatureOutlineRotate&>(form.Program().Items(0));
  EXPECT_EQ(rotate.Angle, 30.26);
  EXPECT_EQ(rotate.AroundType, 2);
  EXPECT_EQ(rotate.AroundXPos, 120);
  EXPECT_EQ(form.ScriptList()->item(0)->text(), "Rotate 30.26 deg. (120, 0)");
  test::GrabWidget(&form, "transform_wizard_rotate");

  // The current line (Bold, row 1) moves up one place, and the current row follows it to 0.
  form.MoveFeature(-1);
  EXPECT_EQ(form.Program().Items(0).FeatureType, tfEffectsBold);
  EXPECT_EQ(form.ScriptList()->currentRow(), 0);
  test::GrabWidget(&form, "transform_wizard_bold");
  // Removing the current line leaves one line with row 0 still current.
  form.RemoveFeature();
  ASSERT_EQ(form.Program().Count(), 1u);
  EXPECT_EQ(form.ScriptList()->currentRow(), 0);
  form.ClearScript();
  EXPECT_EQ(form.ScriptList()->count(), 0);
  // With the script empty, Save is disabled.
  EXPECT_FALSE(form.Button(TTransformForm::kSave)->isEnabled());
}

TEST_F(TTransformWizardTest, ScriptsOpenAndSaveAndABadOneKeepsTheProgram) {
  TTransformForm form(true);
  EXPECT_TRUE(form.SelectedOnly());
  form.AddFeature(tfOutlineMove);
  const QString file = Temp.filePath("script.xml");
  // A successful save shows the file's name in the program label.
  ASSERT_TRUE(form.SaveScript(file));
  EXPECT_EQ(form.ProgramLabel()->text(), "Program (script.xml)");

  QFile bad(Temp.filePath("bad.xml"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // An element that OutlineMove does not know makes the whole file invalid.
  bad.write("<DATA><TransformScript><OutlineMove><Foo>1</Foo></OutlineMove></TransformScript></DATA>");
  bad.close();
  form.AddFeature(tfEffectsThin);
  // OpenScript returns false, reports the error text through the message hook, and keeps the two
  // lines the program had before.
  EXPECT_FALSE(form.OpenScript(bad.fileName()));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages[0], "Unknown attribute <Foo> at <OutlineMove>");
  EXPECT_EQ(form.Program().Count(), 2u);

  // A Bearings line from a file shows its page.
  QFile bearings(Temp.filePath("bearings.xml"));
  ASSERT_TRUE(bearings.open(QIODevice::WriteOnly));
  // Only the left side type is given; every other field keeps its default.
  bearings.write("<DATA><TransformScript><MetricsBearings><LeftSideType>3</LeftSideType></MetricsBearings>"
                 "</TransformScript></DATA>");
  bearings.close();
  // A good file replaces the program with its own single line.
  ASSERT_TRUE(form.OpenScript(bearings.fileName()));
  ASSERT_EQ(form.Program().Count(), 1u);
  ASSERT_TRUE(form.Field("Left Side Bearing:"));
  EXPECT_FALSE(form.Field("Left Side Bearing:")->isEnabled());  // "Do  Nothing"
  EXPECT_TRUE(form.Field("Right Side Bearing:")->isEnabled());

  // Reopening the saved script gives back the Move line with its default offsets.
  ASSERT_TRUE(form.OpenScript(file));
  EXPECT_EQ(form.ScriptList()->item(0)->text(), "Move (0, 0)");
}

TEST_F(TTransformWizardTest, OkRefusesAProgramThatCannotRunAndWarnsOtherwise) {
  // The warning is switched on so that a program that passes the check reaches the warning.
  TRegistrySettings::Instance().SetWarnBeforeExecutingGlyphTransformProgram(true);
  TTransformForm form(false);
  form.AddFeature(tfOutlineScale);
  form.Field("Horizontal (%):")->setText("0.4");  // rounds to 0 %
  // The check comes before the warning: a 0 % scale is refused with a message, no warning is
  // shown, and the dialog stays Rejected.
  form.accept();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains("out of range at <Horizontal>"));
  EXPECT_TRUE(Warnings.isEmpty());
  form.Field("Horizontal (%):")->setText("50");
  // 50 % passes the check; the warning is then shown once and answered Yes by the hook, so the
  // dialog is Accepted.
  form.accept();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  ASSERT_EQ(Warnings.size(), 1);
  EXPECT_EQ(Warnings[0], "This operation is not undoable. Do you want to continue?");
}

TEST_F(TTransformWizardTest, ThePerformWindowRunsAndReportsAFailure) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  TTrueTypeFontManager m;
  m.Font().LoadFromFile(kDejaVu.toStdString());
  TTransformProgram program;
  auto width = std::make_unique<TTransformFeatureMetricsWidth>();
  width->Width = 1000;
  program.Add(std::move(width));
  {
    // The window runs the program on a worker; after exec the font is back with the manager and
    // glyph 36 has the new advance of 1000.
    TPerformTransformationForm run(m, program, TransformRange(m, false));
    EXPECT_EQ(run.windowTitle(), "Perform Transformation");
    EXPECT_EQ(run.exec(), QDialog::Accepted);
    EXPECT_FALSE(m.FontOwnedByWorker());
    EXPECT_EQ(m.Font().Hmtx()->AdvanceWidth(36), 1000);
  }
  // An advance past its 16 bits stops the run with the glyph and feature:
  // both sides grow by 32,767 from the advance of 1,000.
  auto bearings = std::make_unique<TTransformFeatureMetricsBearings>();
  // With both bearings raised by 32,767, the advance becomes 1,000 + 2 × 32,767 = 66,534, above
  // the 65,535 an unsigned 16-bit field can hold.
  bearings->LeftSideType = bcIncreaseBy;
  bearings->LeftSideValue = 32767;
  bearings->RightSideType = bcIncreaseBy;
  bearings->RightSideValue = 32767;
  TTransformProgram failing;
  failing.Add(std::move(bearings));
  // This run covers glyph 36 only.
  TPerformTransformationForm run(m, failing, {36});
  // Wait for the failure, then close as the user would.
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, &run, [&] {
    if (run.CancelButton()->text() != "Close") return;
    poll.stop();
    test::GrabWidget(&run, "perform_transformation_failed");
    // The whole failure text is readable, not cut to a line and a half.
    QLabel* error = run.ErrorLabel();
    // The label must be at least as tall as heightForWidth asks for at its current width.
    EXPECT_GE(error->height(), error->heightForWidth(error->width()));
    run.CancelButton()->click();
  });
  poll.start();
  // Closing after a failure gives Rejected, and the texts name the glyph and the feature that
  // stopped the run.
  EXPECT_EQ(run.exec(), QDialog::Rejected);
  EXPECT_EQ(run.TextLabel()->text(), "An exception occurred. The operation is cancelled.");
  EXPECT_TRUE(run.ErrorText().startsWith("Glyph 36, Bearings"));
  // After the failed run, FinishTransformation leaves no undo level, yet the font counts as
  // modified, since the first run already changed it.
  FinishTransformation(m);
  EXPECT_TRUE(m.History().UndoList().empty());
  EXPECT_TRUE(m.IsModified());
}

}  // namespace
}  // namespace tsy

// The options dialog over an in-memory store: what it shows, what OK writes,
// that Cancel writes nothing, and the removal warning.
#include "dialogs/optionsform.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "application/tsyapplication.h"
#include "controls/extendedcustomedit.h"
#include "controls/extendedspinedit.h"
#include "controls/fieldrange.h"
#include "dialogs/extendedwarningform.h"
#include "settings/registrysettings.h"
#include "support/modal.h"
#include "support/user.h"

namespace tsy {
namespace {

// Each test gets a fresh in-memory backend and a settings object over it. Values stored before a
// form is constructed are what that form shows, and values read afterwards show exactly what the
// form wrote.
struct TOptionsFixture : ::testing::Test {
  // Held as a shared pointer so the fixture can still reach the backend after handing it to
  // Settings. The failing-write test uses this to switch FailWrite on after the form has loaded.
  std::shared_ptr<TMemorySettingsBackend> Backend = std::make_shared<TMemorySettingsBackend>();
  TRegistrySettings Settings{Backend};

  // Looks a widget up by object name and records a missing one as a non-fatal failure that names
  // it. EXPECT is used rather than ASSERT because gtest's fatal assertions only compile in
  // functions returning void. On a miss the caller gets null back.
  template <class T>
  static T* Find(TOptionsForm& Form, const char* Name) {
    T* widget = Form.findChild<T*>(Name);
    EXPECT_NE(widget, nullptr) << Name;
    return widget;
  }
  // Clicks the standard button of the form's "Buttons" box programmatically rather than with the
  // mouse. That works on a form that has never been shown.
  static void Press(TOptionsForm& Form, QDialogButtonBox::StandardButton Which) {
    Find<QDialogButtonBox>(Form, "Buttons")->button(Which)->click();
  }
  // Clicks a check box as the user does (on the box, so clicked() fires).
  static void ClickBox(QCheckBox* Box) { QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(8, Box->height() / 2)); }
};

// The page list is a fixed, ordered list of nine names, each of which ShowPage can make current.
TEST_F(TOptionsFixture, HasTheNinePagesInOrder) {
  TOptionsForm form(Settings);
  EXPECT_EQ(form.windowTitle(), "Options");
  EXPECT_EQ(TOptionsForm::PageNames(), (QStringList{"General", "Sample", "Font", "Overview", "Glyph", "Edit",
                                                    "Naming", "Validation", "Advanced"}));
  // For every listed name, ShowPage returns true, CurrentPage then reports that same name, and
  // Page gives a widget for it.
  for (const QString& name : TOptionsForm::PageNames()) {
    ASSERT_TRUE(form.ShowPage(name));
    EXPECT_EQ(form.CurrentPage(), name);
    EXPECT_NE(form.Page(name), nullptr);
  }
  // A name outside the list is refused with false.
  EXPECT_FALSE(form.ShowPage("Nope"));
}

TEST_F(TOptionsFixture, ShowsStoredValuesIncludingTheOnesThatAreNotOneToOne) {
  // Every value is stored before the form exists, so what the form shows can only have come from
  // the store.
  Settings.SetRemoveLTSHTable(false);
  // A factor of 0.25 appears as the percentage "25.0". With auto-fit off, the ZoomFactorChoice
  // radio is the checked one.
  Settings.SetDefaultZoomFactor(0.25);
  Settings.SetAutoFitGlyphInWindow(false);
  Settings.SetOverviewUndoLimitMaxCount(77);
  // A maximum size of 0 has no number of its own on the form. It shows as an unchecked box with a
  // disabled size field, as checked below.
  Settings.SetOverviewUndoLimitMaxSize(0);
  // With hmtx compression off, the dependent ExcludeMonospacedFonts box is disabled.
  Settings.SetCompressHmtxTable(false);
  Settings.SetDefaultNamingTrademarkIncluded(false);
  // Only the off-curve detection is switched on, so only the off-curve distance field is enabled;
  // the on-curve one stays disabled at its default.
  Settings.SetDiagonalRedundantOffCurvePointsDetection(true);
  // A stored caption type of 5 becomes the combo box's index 5, one to one.
  Settings.SetGlyphCaptionType(5);
  // A stored window state of 2 checks the radio button named with that number.
  Settings.SetChildWindowState(2);
  Settings.SetWarnBeforeActivatingFixFeature(false);
  TOptionsForm form(Settings);

  EXPECT_FALSE(Find<QCheckBox>(form, "RemoveLTSHTable")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>(form, "RemoveVDMXTable")->isChecked());  // a default
  EXPECT_EQ(Find<TvnxExtendedSpinEdit>(form, "DefaultZoomFactor")->text(), "25.0");
  EXPECT_TRUE(Find<QRadioButton>(form, "ZoomFactorChoice")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>(form, "UndoLimitMaxCountBox")->isChecked());
  EXPECT_EQ(Find<TvnxExtendedSpinEdit>(form, "OverviewUndoLimitMaxCount")->text(), "77");
  EXPECT_FALSE(Find<QCheckBox>(form, "UndoLimitMaxSizeBox")->isChecked());  // a stored 0
  EXPECT_FALSE(Find<TvnxExtendedSpinEdit>(form, "OverviewUndoLimitMaxSize")->isEnabled());
  EXPECT_FALSE(Find<QCheckBox>(form, "ExcludeMonospacedFonts")->isEnabled());
  EXPECT_FALSE(Find<TvnxExtendedEdit>(form, "DefaultNamingTrademarkText")->isEnabled());
  EXPECT_TRUE(Find<TvnxExtendedEdit>(form, "DefaultNamingCopyrightText")->isEnabled());
  EXPECT_EQ(Find<TvnxExtendedEdit>(form, "DefaultNamingCopyrightText")->text(),
            QString::fromUtf8("Typeface \xC2\xA9 <your company>. <year>. All Rights Reserved"));
  EXPECT_FALSE(Find<TvnxExtendedSpinEdit>(form, "MaximumRedundantOnCurvePointsDistance")->isEnabled());
  EXPECT_TRUE(Find<TvnxExtendedSpinEdit>(form, "MaximumRedundantOffCurvePointsDistance")->isEnabled());
  // The default distance is shown with two decimals.
  EXPECT_EQ(Find<TvnxExtendedSpinEdit>(form, "MaximumRedundantOffCurvePointsDistance")->text(), "0.20");
  EXPECT_EQ(Find<QComboBox>(form, "GlyphCaptionType")->currentIndex(), 5);
  EXPECT_TRUE(Find<QRadioButton>(form, "ChildWindowState2")->isChecked());
  // Neither the width nor the sample font below was stored, so both show defaults.
  EXPECT_EQ(Find<TvnxExtendedSpinEdit>(form, "OverviewSingleWidth")->text(), "62");
  EXPECT_EQ(Find<QComboBox>(form, "OverviewSampleFont")->currentText(), "Arial");
  // The Advanced page's warning list has four check lines, each standing for one warn-before
  // setting.
  QListWidget* warn = form.WarnList();
  ASSERT_EQ(warn->count(), 4);
  EXPECT_EQ(warn->item(0)->checkState(), Qt::Checked);
  // The second line is unchecked because its warning was stored as false before the form was
  // built; the first keeps its default.
  EXPECT_EQ(warn->item(1)->checkState(), Qt::Unchecked);

  // Dependent fields follow their check boxes.
  Find<QCheckBox>(form, "CompressHmtxTable")->setChecked(true);
  // The dependency acts as soon as the box changes, with no OK involved.
  EXPECT_TRUE(Find<QCheckBox>(form, "ExcludeMonospacedFonts")->isEnabled());
  Find<QRadioButton>(form, "AutoFitGlyphInWindow")->setChecked(true);
  // Choosing auto-fit disables the zoom field, since the two radio buttons exclude each other.
  EXPECT_FALSE(Find<TvnxExtendedSpinEdit>(form, "DefaultZoomFactor")->isEnabled());
}

// Every kind of control, set by keyboard and by mouse: pages chosen from
// the list, boxes ticked, numbers typed, a drop-down line chosen, a warning
// line unticked, and OK.
TEST_F(TOptionsFixture, OkWritesEveryValue) {
  // Each pass uses a new backend and settings, so whatever OK wrote in the keyboard pass cannot be
  // read in the mouse pass.
  for (const test::TInput way : test::kBothInputs) {
    SCOPED_TRACE(test::InputName(way));
    const test::TUser user(way);
    auto backend = std::make_shared<TMemorySettingsBackend>();
    TRegistrySettings settings{backend};
    TOptionsForm form(settings);
    // TUser drives the form with real key and mouse input. The form must be shown and active
    // first, or this pass stops here.
    ASSERT_TRUE(test::ShowActive(&form));
    auto* pages = Find<QListWidget>(form, "PageList");
    // Switches the page list to the page that contains the widget, and only when that page is not
    // already current. Every control is therefore set on the page a user would have to open to see
    // it.
    const auto reach = [&](QWidget* Widget) {
      for (const QString& name : TOptionsForm::PageNames())
        if (form.Page(name)->isAncestorOf(Widget) && form.CurrentPage() != name)
          user.Choose(pages, int(TOptionsForm::PageNames().indexOf(name)));
    };
    // Presses the button only when its state differs from the wanted one, then checks that the
    // press took.
    const auto set = [&](const char* Name, bool On) {
      // ASSERT is allowed here because the lambda returns void, unlike the fixture's Find.
      auto* box = form.findChild<QAbstractButton*>(Name);
      ASSERT_NE(box, nullptr) << Name;
      reach(box);
      if (box->isChecked() != On) user.Press(box);
      EXPECT_EQ(box->isChecked(), On) << Name;
    };
    // Replaces the field's whole text, as a user selecting all and typing would.
    const auto type = [&](const char* Name, const char* Text) {
      auto* field = Find<QLineEdit>(form, Name);
      reach(field);
      user.TypeOver(field, QString::fromLatin1(Text));
    };
    set("ValueHexadecimal", false);
    set("ShowGrid", false);
    set("ZoomFactorChoice", true);
    // Typed as a percentage: 250 is stored as the factor 2.5, checked after OK.
    type("DefaultZoomFactor", "250");
    set("UndoLimitMaxCountBox", true);
    type("OverviewUndoLimitMaxCount", "50");
    // Written before OK, this value makes the first OK fail range checking.
    type("OverviewSingleWidth", "300");  // beyond the field's 200: OK refuses it below
    type("GridDistance", "25");
    set("DiagonalRedundantOnCurvePointsDetection", true);
    type("MaximumRedundantOnCurvePointsDistance", "1.5");
    set("DefaultNamingFontDesignerIncluded", true);
    type("DefaultNamingFontDesignerText", "A. Designer");
    // Typed as plain text; the file need not exist.
    type("SampleFileName", "/tmp/sample.ttf");
    auto* caption = Find<QComboBox>(form, "GlyphCaptionType");
    reach(caption);
    // The drop-down line chosen by index 3 is stored as caption type 3.
    user.Choose(caption, 3);
    set("ChildWindowState1", true);
    set("LocalExtremeCoordinatesDetection", true);
    reach(form.WarnList());
    // Unticking the fourth warning line is what makes WarnBeforeExecutingGlyphTransformProgram
    // false after OK.
    user.ToggleCheck(form.WarnList(), 3);
    EXPECT_EQ(form.WarnList()->item(3)->checkState(), Qt::Unchecked);

    QStringList said;
    // Range messages are collected in "said" instead of appearing in a box that would block the
    // test. The previous display is kept and put back after the second OK.
    const TFieldRangeDisplay previous = SetFieldRangeDisplay([&](QWidget*, const QString& Text) { said << Text; });
    // The first OK meets the 300 in the width field. It reports one range message, keeps the form
    // open, moves focus to the offending field and writes nothing.
    user.Ok(form);
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.first().contains(QStringLiteral(": 300 is not a value from "))) << said.first().toStdString();
    auto* width = Find<QLineEdit>(form, "OverviewSingleWidth");
    EXPECT_TRUE(width->hasFocus());
    EXPECT_TRUE(settings.ValueHexadecimal());  // nothing is written before OK
    // 200 is the field's upper limit, so the second OK passes range checking and writes every
    // value.
    user.TypeOver(width, "200");
    user.Ok(form);
    SetFieldRangeDisplay(previous);
    EXPECT_EQ(form.result(), QDialog::Accepted);

    EXPECT_FALSE(settings.ValueHexadecimal());
    EXPECT_FALSE(settings.ShowGrid());
    // Never set directly: checking ZoomFactorChoice turned the auto-fit radio off, and OK stored
    // that.
    EXPECT_FALSE(settings.AutoFitGlyphInWindow());
    EXPECT_DOUBLE_EQ(settings.DefaultZoomFactor(), 2.5);
    EXPECT_EQ(settings.OverviewUndoLimitMaxCount(), 50);
    EXPECT_EQ(settings.OverviewUndoLimitMaxSize(), 0);  // unchecked
    EXPECT_EQ(settings.OverviewSingleWidth(), 200);
    EXPECT_EQ(settings.GridDistance(), 25);
    EXPECT_TRUE(settings.DiagonalRedundantOnCurvePointsDetection());
    EXPECT_DOUBLE_EQ(settings.MaximumRedundantOnCurvePointsDistance(), 1.5);
    EXPECT_TRUE(settings.DefaultNamingFontDesignerIncluded());
    EXPECT_EQ(settings.DefaultNamingFontDesignerText(), "A. Designer");
    EXPECT_EQ(settings.SampleFileName(), "/tmp/sample.ttf");
    EXPECT_EQ(settings.GlyphCaptionType(), 3);
    EXPECT_EQ(settings.ChildWindowState(), 1);
    EXPECT_TRUE(settings.LocalExtremeCoordinatesDetection());
    EXPECT_FALSE(settings.WarnBeforeExecutingGlyphTransformProgram());
    EXPECT_TRUE(settings.WarnBeforeSortingGlyphs());
    // Untouched values go back as they were.
    EXPECT_EQ(settings.DefaultNamingCopyrightText(), "Typeface \xC2\xA9 <your company>. <year>. All Rights Reserved");
    // The default shown as "0.20" comes back from the text field as 0.2 unchanged.
    EXPECT_DOUBLE_EQ(settings.MaximumRedundantOffCurvePointsDistance(), 0.2);
    EXPECT_EQ(settings.OverviewSampleFont(), "Arial");
  }
}

// Edits made on an unshown form are discarded by Cancel; the store keeps its earlier values.
TEST_F(TOptionsFixture, CancelWritesNothing) {
  Settings.SetGridDistance(40);
  Settings.SetDefaultNamingCopyrightText("mine");
  TOptionsForm form(Settings);
  // The form is never shown, so fields are changed directly through setText and setChecked rather
  // than by input.
  Find<TvnxExtendedSpinEdit>(form, "GridDistance")->setText("25");
  Find<TvnxExtendedEdit>(form, "DefaultNamingCopyrightText")->setText("other");
  Find<QCheckBox>(form, "ShowGrid")->setChecked(false);
  Press(form, QDialogButtonBox::Cancel);
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(Settings.GridDistance(), 40);
  EXPECT_EQ(Settings.DefaultNamingCopyrightText(), "mine");
  // ShowGrid was never stored, so true is its default; unchecking it on the form did not reach the
  // store.
  EXPECT_TRUE(Settings.ShowGrid());
}

TEST_F(TOptionsFixture, RemovalBoxesWarnUntilToldNotTo) {
  TOptionsForm form(Settings);
  // ClickBox sends a real mouse event at a position within the box, which needs a shown widget
  // with a real size.
  form.show();
  // The three removal boxes live on the Font page.
  form.ShowPage("Font");
  QCheckBox* hinting = Find<QCheckBox>(form, "IgnoreHintingData");
  QCheckBox* dsig = Find<QCheckBox>(form, "RemoveDSIGTable");
  QCheckBox* unsupported = Find<QCheckBox>(form, "IgnoreUnsupportedTables");

  // No: the box goes back to unchecked.
  QString message;
  // The answer to the warning is registered before the click that opens it, because the warning's
  // modal loop holds the click until it is answered.
  test::WhenModal<TExtendedWarningForm>([&](TExtendedWarningForm* w) {
    message = w->findChild<QLabel*>("Message")->text();
    EXPECT_EQ(w->windowTitle(), "Warning");
    w->NoButton()->click();
  });
  // The click ticks the box, the warning appears, and No puts the box back to unchecked.
  ClickBox(hinting);
  EXPECT_EQ(message,
            "This option will be used for all fonts openend with the Tessary. Are you sure you want to select this "
            "option?");
  EXPECT_FALSE(hinting->isChecked());

  // Yes with "Don't Show this Warning Again": checked, and the Advanced line goes off.
  test::WhenModal<TExtendedWarningForm>([&](TExtendedWarningForm* w) {
    w->DontShowAgainBox()->setChecked(true);
    EXPECT_FALSE(w->NoButton()->isEnabled());  // a ticked box can only be confirmed
    w->YesButton()->click();
  });
  // Yes ticks the box. "Don't Show this Warning Again" unticks the third warning line on the
  // Advanced page, but only in the form so far.
  ClickBox(dsig);
  EXPECT_TRUE(dsig->isChecked());
  EXPECT_EQ(form.WarnList()->item(2)->checkState(), Qt::Unchecked);

  // No more warnings in this dialog; unchecking never warns.
  ClickBox(unsupported);
  // With the warning now off in this form, ticking a second box opens no warning and takes effect
  // at once.
  EXPECT_TRUE(unsupported->isChecked());
  // Unticking never asks, so this second click simply clears the box again.
  ClickBox(dsig);
  EXPECT_FALSE(dsig->isChecked());

  EXPECT_TRUE(Settings.WarnBeforeActivatingRemoveFeature());  // only OK stores
  Press(form, QDialogButtonBox::Ok);
  // OK stores the warning line as the dialog last had it.
  EXPECT_FALSE(Settings.WarnBeforeActivatingRemoveFeature());
  // Each box is stored as it ended: ignored tables on, the unticked DSIG box off, and hinting off
  // after the No.
  EXPECT_TRUE(Settings.IgnoreUnsupportedTables());
  EXPECT_FALSE(Settings.RemoveDSIGTable());
  EXPECT_FALSE(Settings.IgnoreHintingData());
}

TEST_F(TOptionsFixture, NoWarningWhenSwitchedOff) {
  // With the warning stored as off, the form must tick the box without asking.
  Settings.SetWarnBeforeActivatingRemoveFeature(false);
  TOptionsForm form(Settings);
  form.show();
  form.ShowPage("Font");
  QCheckBox* hinting = Find<QCheckBox>(form, "IgnoreHintingData");
  ClickBox(hinting);  // a modal warning here would block the test
  EXPECT_TRUE(hinting->isChecked());
}

TEST_F(TOptionsFixture, FailingWriteKeepsTheDialogOpenAndReportsTheError) {
  QStringList shown;
  // Error messages are collected into "shown" instead of being displayed, and the earlier display
  // is kept for restoring.
  auto previous = TTsyApplication::SetErrorDisplay([&](const QString& m) { shown << m; });
  TOptionsForm form(Settings);
  form.show();
  // The failure is switched on only after construction, so reading the settings succeeds and only
  // OK's write fails.
  Backend->FailWrite = true;
  // A real click: the error leaves the slot inside event delivery.
  QTest::mouseClick(Find<QDialogButtonBox>(form, "Buttons")->button(QDialogButtonBox::Ok), Qt::LeftButton);
  // Restored before any assertion, so a failing ASSERT cannot leave the application's error
  // display pointing at this test's local list.
  TTsyApplication::SetErrorDisplay(previous);
  EXPECT_TRUE(form.isVisible());
  // The failed write leaves the dialog unaccepted as well as visible.
  EXPECT_NE(form.result(), QDialog::Accepted);
  ASSERT_FALSE(shown.isEmpty());
  // The last message shown is the write error raised by the failing backend.
  EXPECT_EQ(shown.back(), "Error writing registry values");
}

}  // namespace
}  // namespace tsy

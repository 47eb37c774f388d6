// Tools > Autohint: the dialog (OK without an edit, values refused with a
// message, the settings), the progress window with Cancel that leaves the
// font as it was, and the one undo level "Autohint".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "application/tsyapplication.h"
#include "controls/extendedspinedit.h"
#include "controls/fieldrange.h"
#include "document/fontmanager.h"
#include "fontfile/truetypefont.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "support/click.h"
#include "support/screenshot.h"
#include "support/user.h"
#include "tools/autohintform.h"

namespace tsy {
namespace {

// Font used by the run test, which is skipped when this file is absent.
const char* kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// SetUp routes error messages and field-range messages into Errors; TearDown puts the earlier
// handlers back and hands empty functions to both autohint hooks, so no test's display or runner
// reaches the next test.
class TAutohintTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The handler replaced here is kept so TearDown can restore it.
    PreviousDisplay = TTsyApplication::SetErrorDisplay([this](const QString& T) { Errors << T; });
    PreviousRange = SetFieldRangeDisplay([this](QWidget*, const QString& T) { Errors << T; });
  }
  void TearDown() override {
    TTsyApplication::SetErrorDisplay(std::move(PreviousDisplay));
    SetFieldRangeDisplay(std::move(PreviousRange));
    autohint::SetRunDialog({});
    autohint::SetRunProgress({});
  }
  // Clicks the OK button of the dialog's button box with the mouse; it assumes the form has such a
  // box.
  static void ClickOk(QDialog& Dialog) {
    test::Click(Dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
  }

  QStringList Errors;
  TTsyApplication::TErrorDisplay PreviousDisplay;
  TFieldRangeDisplay PreviousRange;
};

// Options go in, the form is shown and pictured in the light and dark palettes, and OK is clicked
// without an edit; equal CommandLine() strings are taken as proof that every value came back
// unchanged.
TEST_F(TAutohintTest, OkWithoutAnEditKeepsEveryValue) {
  TAutohintOptions given;
  given.HintingRangeMin = 9;
  given.HintingLimit = 0;
  given.GrayStemWidthMode = 'n';
  given.FallbackScript = "latn";
  given.Symbol = true;
  given.AddInfo = false;
  TAutohintForm form(given);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  test::GrabWidget(&form, "autohint_dialog");
  test::ExpectNothingClipped(&form, "autohint_dialog");
  {
    // The scope ends at the closing brace, so the OK click below happens under the earlier
    // palette.
    test::TPaletteScope dark(test::DarkPalette());
    test::GrabWidget(&form, "autohint_dialog_dark");
  }
  ClickOk(form);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Options().CommandLine(), given.CommandLine());
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
}

// Typed and confirmed by keyboard (Return) and by mouse (a click on OK).
TEST_F(TAutohintTest, ValuesOutOfRangeAreRefusedWithAMessage) {
  // Each input way gets a fresh form and an empty Errors list, because the checks below count
  // messages as exactly one and then exactly two.
  for (const test::TInput way : test::kBothInputs) {
    SCOPED_TRACE(test::InputName(way));
    const test::TUser user(way);
    Errors.clear();
    TAutohintForm form({});
    ASSERT_TRUE(test::ShowActive(&form));
    // The test expects 1 to be refused, with one message and the focus back on this field.
    user.TypeOver(form.RangeMinField(), "1");
    user.Ok(form);
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(form.RangeMinField()->hasFocus());
    // In range each, but the maximum below the minimum.
    user.TypeOver(form.RangeMinField(), "20");
    user.TypeOver(form.RangeMaxField(), "10");
    user.Ok(form);
    EXPECT_NE(form.result(), QDialog::Accepted);
    ASSERT_EQ(Errors.size(), 2);
    EXPECT_TRUE(Errors[1].contains("maximum")) << Errors[1].toStdString();
    // With 30 the range 20..30 is valid, and OK closes the form with both values stored.
    user.TypeOver(form.RangeMaxField(), "30");
    user.Ok(form);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Options().HintingRangeMin, 20);
    EXPECT_EQ(form.Options().HintingRangeMax, 30);
  }
}

TEST_F(TAutohintTest, TheLastValuesAreKeptInTheSettings) {
  // A memory backend keeps the real settings untouched; the first load must equal the defaults.
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  EXPECT_EQ(autohint::LoadOptions(settings).CommandLine(), TAutohintOptions{}.CommandLine());
  TAutohintOptions o;
  o.HintingRangeMax = 60;
  o.DWClearTypeStemWidthMode = 's';
  o.DefaultScript = "cyrl";
  o.HintComposites = true;
  autohint::SaveOptions(settings, o);
  EXPECT_EQ(autohint::LoadOptions(settings).CommandLine(), o.CommandLine());
}

// Cancel in the progress window leaves the font as it was; a finished run
// is one undo level, and undoing it gives the font back.
TEST_F(TAutohintTest, CancelLeavesTheFontAndARunIsOneUndoLevel) {
  if (!QFileInfo::exists(kMono)) GTEST_SKIP() << "DejaVu Sans Mono is not installed";
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  TTrueTypeFontManager m;
  m.Font().LoadFromFile(kMono);
  // The hinting is removed first so that the instructions and fpgm found after a run must come
  // from the autohinter; before holds the bytes that Cancel must leave as they are.
  m.Font().RemoveHinting();
  const std::vector<uint8_t> before = m.Font().SaveToBytes(TFontFileFormat::TrueType);

  autohint::SetRunDialog([](TAutohintForm& Form) {
    Form.show();
    ClickOk(Form);
    return Form.result();
  });
  autohint::SetRunProgress([](TAutohintProgressForm& Form) {
    // The zero-delay timer fires only inside exec()'s event loop, so Cancel is clicked while the
    // progress window is running; the timer is parented to Form, so the captured reference is
    // still valid when it fires.
    QTimer::singleShot(0, &Form, [&Form] { test::Click(Form.CancelButton()); });
    return Form.exec();
  });
  // A cancelled run reports false and adds no undo level.
  EXPECT_FALSE(autohint::RunAutohintCommand(m, settings, nullptr));
  EXPECT_TRUE(m.History().UndoList().empty());
  EXPECT_EQ(m.Font().SaveToBytes(TFontFileFormat::TrueType), before);

  autohint::SetRunProgress([](TAutohintProgressForm& Form) {
    // The picture is taken once exec() has started the window's event loop.
    QTimer::singleShot(0, &Form, [&Form] { test::GrabWidget(&Form, "autohint_progress"); });
    return Form.exec();
  });
  ASSERT_TRUE(autohint::RunAutohintCommand(m, settings, nullptr));
  EXPECT_EQ(m.History().UndoCaption(), "Autohint");
  EXPECT_EQ(m.History().UndoList().size(), 1u);
  EXPECT_TRUE(m.Font().HasGlyphInstructions());
  EXPECT_NE(m.Font().FindTable("fpgm"), nullptr);
  // A single undo takes away both the glyph instructions and fpgm, so both belong to the one
  // "Autohint" level.
  m.History().Undo();
  EXPECT_FALSE(m.Font().HasGlyphInstructions());
  EXPECT_EQ(m.Font().FindTable("fpgm"), nullptr);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
}

}  // namespace
}  // namespace tsy

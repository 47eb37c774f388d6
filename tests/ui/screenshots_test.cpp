// Screenshots of the options pages and the number field in its states, for a
// developer to look at (set TSY_SCREENSHOT_DIR). The checks here are the ones
// a picture shows at a glance: nothing is cut off.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QTest>

#include "controls/extendedcustomedit.h"
#include "controls/extendedspinedit.h"
#include "controls/spinbutton.h"
#include "dialogs/extendedwarningform.h"
#include "dialogs/optionsform.h"
#include "dialogs/tipofthedayform.h"
#include "settings/registrysettings.h"
#include "support/screenshot.h"

namespace tsy {
namespace {

// Every button and unwrapped label of Page gets at least the width its text needs.
void ExpectSaved(const QImage& Image, const QString& Name) {
  // An image is always required; the saved copy is checked only when a screenshot folder is set.
  ASSERT_FALSE(Image.isNull()) << Name.toStdString();
  const QString folder = test::ScreenshotDirectory();
  if (folder.isEmpty()) return;
  // Reads back the file GrabWidget wrote under the same name and compares its size with the
  // grabbed image.
  const QImage back(QDir(folder).filePath(Name + ".png"));
  EXPECT_EQ(back.size(), Image.size()) << Name.toStdString();
}

TEST(Screenshots, OptionsPages) {
  // Settings held in memory, so the form works apart from the shared instance.
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  TOptionsForm form(settings);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Each page is shown in turn, pictured as options-<name> and checked for clipped widgets.
  for (const QString& name : TOptionsForm::PageNames()) {
    form.ShowPage(name);
    QCoreApplication::processEvents();
    const QString file = "options-" + name.toLower();
    ExpectSaved(test::GrabWidget(&form, file), file);
    test::ExpectNothingClipped(form.Page(name), name.toStdString());
  }
}

TEST(Screenshots, NumberFieldStates) {
  QWidget panel;
  auto* form = new QFormLayout(&panel);
  // Each field becomes a row; the layout on panel takes ownership.
  auto add = [&](const char* caption) {
    auto* field = new TvnxExtendedSpinEdit;
    form->addRow(caption, field);
    return field;
  };
  add("Initial:");
  TvnxExtendedSpinEdit* decimals = add("Two decimals:");
  decimals->SetValue(1.5L);
  TvnxExtendedSpinEdit* word = add("Word:");
  // 65535 is the top of the word range.
  word->SetIntegerType(itWord);
  word->SetValue(65535);
  TvnxExtendedSpinEdit* negative = add("Four decimals:");
  negative->SetDigits(4);
  negative->SetValue(-0.1234L);
  TvnxExtendedSpinEdit* disabled = add("Disabled:");
  disabled->SetValue(42);
  disabled->setEnabled(false);
  TvnxExtendedSpinEdit* hidden = add("Disabled, hidden:");
  // Disabled with its text cleared, beside the disabled field that keeps it.
  hidden->SetClearTextWhileDisabled(true);
  hidden->SetValue(42);
  hidden->setEnabled(false);
  TvnxExtendedSpinEdit* selected = add("Focused:");
  selected->SetValue(1234567.89L);
  auto* edit = new TvnxExtendedEdit;
  edit->setText("Plain text field");
  form->addRow("Text field:", edit);
  panel.resize(320, panel.sizeHint().height());
  panel.show();
  // The panel must be the active window before focus is set, so the focused field shows as such in
  // the picture.
  panel.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
  selected->setFocus(Qt::TabFocusReason);
  ExpectSaved(test::GrabWidget(&panel, "numberfield-states"), "numberfield-states");
  // The buttons sit inside the field's frame and the text stops before them.
  for (auto* field : panel.findChildren<TvnxExtendedSpinEdit*>()) {
    const QRect button = field->Button()->geometry();
    EXPECT_TRUE(field->rect().contains(button));
    EXPECT_GE(button.height(), 14);
    // The right text margin reserves at least the button width, so the text stops before the
    // buttons.
    EXPECT_GE(field->textMargins().right(), TvnxExtendedSpinEdit::ButtonWidth);
  }
}

TEST(Screenshots, SmallDialogs) {
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  // Both dialogs are pictured and checked for clipped text.
  TTipOfTheDayForm tip(settings);
  tip.show();
  ExpectSaved(test::GrabWidget(&tip, "tip-of-the-day"), "tip-of-the-day");
  test::ExpectNothingClipped(&tip, "tip");
  TExtendedWarningForm warning("This option will be used for all fonts openend with the Tessary. Are you sure you "
                               "want to select this option?");
  warning.show();
  ExpectSaved(test::GrabWidget(&warning, "warning"), "warning");
  test::ExpectNothingClipped(&warning, "warning");
}

}  // namespace
}  // namespace tsy

// Every dialog of the frame offers "&Help", which opens the dialog's own
// page of the manual.
#include <gtest/gtest.h>

#include <QList>
#include <QPushButton>
#include <QUrl>
#include <functional>
#include <memory>

#include "controls/manualpage.h"
#include "dialogs/fontinstallwizardform.h"
#include "dialogs/fonttestform.h"
#include "dialogs/insertglyphform.h"
#include "dialogs/selectrangeform.h"
#include "dialogs/installedfontsform.h"
#include "dialogs/loadrepairsform.h"
#include "dialogs/newtruetypefontform.h"
#include "dialogs/optionsform.h"
#include "dialogs/pastepartsform.h"
#include "dialogs/tipofthedayform.h"
#include "glyphedit/guidelinedialogs.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "tools/extractfromttcform.h"
#include "tools/transformform.h"
#include "support/modal.h"

#include <QMessageBox>

namespace tsy {
namespace {

// The manual opener is replaced for the test by one that records each URL and reports success, so
// no browser starts; the previous opener is put back after the loop.
TEST(HelpButtons, EachDialogOpensItsOwnPage) {
  // In-memory settings, captured by reference by the factories of the dialogs that take settings.
  TRegistrySettings settings{std::make_shared<TMemorySettingsBackend>()};
  QList<QUrl> opened;
  const TUrlOpener previous = SetManualOpener([&](const QUrl& Url) {
    opened << Url;
    return true;
  });
  // Each case pairs the expected page name with a factory, so every dialog is built fresh inside
  // the loop; the two guideline dialogs share one page.
  struct TCase {
    const char* Page;
    std::function<std::unique_ptr<QWidget>()> Make;
  };
  const TCase cases[] = {
      {"insertglyphs", [] { return std::make_unique<TInsertGlyphForm>(10, 1); }},
      {"selectrange", [] { return std::make_unique<TSelectRangeForm>(10, false, std::vector<int32_t>{}); }},
      {"installedfonts", [] { return std::make_unique<TInstalledFontsForm>(TFontList()); }},
      {"loadrepairs", [] { return std::make_unique<TLoadRepairsForm>("a.ttf", QStringList{"x"}); }},
      {"newfont", [] { return std::make_unique<TNewTrueTypeFontForm>(); }},
      {"options", [&] { return std::make_unique<TOptionsForm>(settings); }},
      {"pasteparts", [] { return std::make_unique<TPasteSpecialForm>(); }},
      {"tipoftheday", [&] { return std::make_unique<TTipOfTheDayForm>(settings); }},
      {"installfont", [&] { return std::make_unique<TFontInstallWizardForm>(settings, "a.ttf", QString("A")); }},
      {"testfont", [&] { return std::make_unique<TFontTestForm>(settings, "DejaVu Sans", 0); }},
      {"guidelines", [] { return std::make_unique<TGuideLinesForm>(); }},
      {"guidelines", [] { return std::make_unique<TGuideLineModifyForm>(); }},
      {"gridoptions", [] { return std::make_unique<TGridForm>(); }},
      {"extractttc", [] { return std::make_unique<TExtractFromTTCForm>(); }},
      {"transformwizard", [] { return std::make_unique<TTransformForm>(false); }},
  };
  for (const TCase& c : cases) {
    std::unique_ptr<QWidget> dialog = c.Make();
    QPushButton* help = nullptr;
    // The button is found by its text "&Help" among all push buttons of the dialog, not by role;
    // if several match, the last one is used.
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text() == "&Help") help = b;
    ASSERT_NE(help, nullptr) << c.Page;
    // Cleared before every press, so each dialog must open exactly one URL: none or two fail the
    // count check.
    opened.clear();
    help->click();
    ASSERT_EQ(opened.size(), 1) << c.Page;
    // Only the end of the local path is compared, e.g. case "insertglyphs" needs a path ending in
    // "/manual/insertglyphs.html", so the manual folder itself may lie anywhere.
    EXPECT_TRUE(opened[0].toLocalFile().endsWith(QStringLiteral("/manual/%1.html").arg(c.Page))) << c.Page;
  }
  SetManualOpener(previous);
}

// With no program to open pages (no xdg-open, no browser) the user is told,
// and given the page's path to open it by hand.
TEST(HelpButtons, WithoutABrowserAMessageNamesThePage) {
  // An opener that always returns false makes opening fail, as on a system with no program to show
  // pages.
  const TUrlOpener previous = SetManualOpener([](const QUrl&) { return false; });
  QString text;
  // The message box is answered as soon as it is shown, keeping its text and accepting it so the
  // call below can return.
  test::WhenModal<QMessageBox>([&](QMessageBox* Box) {
    text = Box->text();
    Box->accept();
  });
  // A failed opener makes OpenManualPage report false even though the user was told.
  EXPECT_FALSE(OpenManualPage(QStringLiteral("options")));
  EXPECT_TRUE(text.contains(QStringLiteral("no program to show it was found"))) << text.toStdString();
  EXPECT_TRUE(text.contains(ManualPageFile(QStringLiteral("options")))) << text.toStdString();
  SetManualOpener(previous);
}

}  // namespace
}  // namespace tsy

// Pictures of Font Settings on a version 4 font, every page and the four
// bit dialogs, for a developer to look at (TSY_SCREENSHOT_DIR), light and
// dark; run again with QT_SCALE_FACTOR=2 for "-x2" pictures. The check here
// is what a picture shows at a glance: no button, label or field narrower
// than its text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QTabWidget>

#include "controls/extendedspinedit.h"
#include "dialogs/codepagerangeform.h"
#include "dialogs/embeddingform.h"
#include "dialogs/fontheaderflagsform.h"
#include "dialogs/fontsettingsform.h"
#include "dialogs/unicoderangeform.h"
#include "document/openfont.h"
#include "fontfile/tables/head.h"
#include "fontfile/tables/hhea.h"
#include "fontfile/tables/os2.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "support/screenshot.h"

namespace tsy {
namespace {

TEST(Screenshots, FontSettings) {
  TTrueTypeFont font;
  TRegistrySettings memory(std::make_shared<TMemorySettingsBackend>());
  // FreeSerif is loaded with in-memory settings, so stored settings play no part.
  LoadFontWithSettings(font, "/usr/share/fonts/truetype/freefont/FreeSerif.ttf", memory);
  TTableOS_2 os2;
  TTableHead head;
  TTableHhea hhea;
  TTablePost post;
  // The form edits separate table objects filled with Assign from the loaded font's tables.
  os2.Assign(*font.FindTable("OS/2"));
  // The pictures are meant to show a version 4 font; any other version stops the test here.
  ASSERT_EQ(os2.Version(), 4);
  head.Assign(*font.FindTable("head"));
  hhea.Assign(*font.FindTable("hhea"));
  post.Assign(*font.FindTable("post"));
  // Any value of QT_SCALE_FACTOR adds "-x2" to the names.
  const QString suffix2 = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? QStringLiteral("-x2") : QString();
  // The starting palette, used for the light pass and restored at the end.
  const QPalette light = QApplication::palette();
  for (bool dark : {false, true}) {
    QApplication::setPalette(dark ? test::DarkPalette() : light);
    const QString suffix = (dark ? QStringLiteral("-dark") : QString()) + suffix2;
    // A new form for each palette, built while that palette is in force.
    TFontSettingsForm form(font, os2, head, hhea, post);
    form.show();
    for (int page = 0; page < form.Pages()->count(); ++page) {
      form.Pages()->setCurrentIndex(page);
      // Lets the newly chosen page lay out and paint before it is grabbed.
      QApplication::processEvents();
      // Each picture is named after its tab's text in lower case.
      const QString name = QStringLiteral("fontsettings-") + form.Pages()->tabText(page).toLower();
      test::GrabWidget(&form, name + suffix);
      // Only the pages get the clipping check; the four bit dialogs below are only grabbed.
      test::ExpectNothingClipped(&form, name.toStdString());
    }
    form.hide();
    // The bit dialogs are filled from the same table objects as the form.
    TFontHeaderFlagsForm flags(head.flags);
    TFontEmbeddingLicensingRightsForm embedding(os2.fsType);
    TUnicodeRangeForm unicode({os2.ulUnicodeRange1, os2.ulUnicodeRange2, os2.ulUnicodeRange3, os2.ulUnicodeRange4},
                              os2.Version());
    TCodePageRangeForm pages({os2.ulCodePageRange1(), os2.ulCodePageRange2()});
    for (auto [dialog, name] : {std::pair<QWidget*, const char*>{&flags, "headerflags"},
                                std::pair<QWidget*, const char*>{&embedding, "embedding"},
                                std::pair<QWidget*, const char*>{&unicode, "unicoderanges"},
                                std::pair<QWidget*, const char*>{&pages, "codepageranges"}}) {
      dialog->show();
      QApplication::processEvents();
      test::GrabWidget(dialog, QString::fromLatin1(name) + suffix);
      dialog->hide();
    }
  }
  QApplication::setPalette(light);
}

}  // namespace
}  // namespace tsy

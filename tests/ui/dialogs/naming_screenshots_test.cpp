// Pictures of the naming dialogs and both wizard pages on a real font, for a
// developer to look at (TSY_SCREENSHOT_DIR), light and dark; run again with
// QT_SCALE_FACTOR=2 for the "-x2" pictures. Checked at a glance: no button or
// label is narrower than its text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPalette>

#include "controls/platformlist.h"
#include "dialogs/addlocallanguagedataform.h"
#include "dialogs/advancededitform.h"
#include "dialogs/advancednamingform.h"
#include "dialogs/autonameform.h"
#include "dialogs/namingform.h"
#include "document/fontmanager.h"
#include "document/openfont.h"
#include "fontfile/tables/name.h"
#include "naming/autonaming.h"
#include "naming/languagechoice.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "support/screenshot.h"

namespace tsy {
namespace {

// Shows the dialog and lets pending events run, so its layout is settled before it is grabbed and
// checked for clipped text; hiding it afterwards lets the next dialog be shot on its own.
void Shoot(QDialog& Dialog, const QString& Name) {
  Dialog.show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(test::GrabWidget(&Dialog, Name).isNull()) << Name.toStdString();
  test::ExpectNothingClipped(&Dialog, Name.toStdString());
  Dialog.hide();
}

}  // namespace

TEST(Screenshots, NamingDialogs) {
  const std::string file = "/usr/share/fonts/truetype/freefont/FreeSerifBoldItalic.ttf";
  // Settings live in memory only, so the dialogs read and write no stored user settings.
  TRegistrySettings memory(std::make_shared<TMemorySettingsBackend>());
  TTrueTypeFontManager manager;
  LoadFontWithSettings(manager.Font(), file, memory);
  TTableName name;
  name.Assign(*manager.Font().Name());
  // The Windows (3,1) English (1033) record set, shared by the advanced naming and edit dialogs
  // below.
  TNameLanguageList* english = name.FindPlatform(3, 1)->FindLanguage(1033);
  ASSERT_NE(english, nullptr);
  // Kept so the dark pass can be undone at the end and the light pass uses the application's own
  // palette.
  const QPalette light = QApplication::palette();
  // Any value of QT_SCALE_FACTOR marks the pictures "-x2", so the two runs do not overwrite each
  // other.
  const QString scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? QStringLiteral("-x2") : QString();
  for (const bool dark : {false, true}) {
    QApplication::setPalette(dark ? test::DarkPalette() : light);
    const QString suffix = (dark ? QStringLiteral("-dark") : QString()) + scale;
    TPlatformInformation info;
    memory.SetFindLanguageID(1033);
    TNamingForm naming(name, manager.Font().Cmap(), info, memory);
    Shoot(naming, "naming" + suffix);
    TAdvancedNamingForm advanced(*english, 3, memory);
    Shoot(advanced, "advancednaming" + suffix);
    // Row 2 is selected so the picture shows a chosen language.
    TAddLocalLanguageDataForm add(AddableLanguages(3, name.FindPlatform(3, 1)));
    add.List()->setCurrentRow(2);
    Shoot(add, "addlanguage" + suffix);
    std::u16string copyright;
    english->GetName(0, copyright);
    TAdvancedEditForm memo("Copyright Notice", QString::fromStdU16String(copyright), 3, memory);
    Shoot(memo, "advancededit" + suffix);
    // The wizard gets its own copy each pass, so whatever it does to its table leaves `name` as
    // loaded for the dark pass.
    TTableName working;
    working.Assign(name);
    TAutoNaming auto_(working);
    TAutoNameForm wizard(auto_, manager.Font(), true, 1033, 0);
    Shoot(wizard, "autonaming1" + suffix);
    // Moves the wizard to its second page for the next picture.
    wizard.Next();
    Shoot(wizard, "autonaming2" + suffix);
  }
  QApplication::setPalette(light);
}

}  // namespace tsy

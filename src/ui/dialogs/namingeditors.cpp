#include "dialogs/namingeditors.h"

#include <QDateTime>
#include <QDialog>
#include <QLocale>

#include "dialogs/autonameform.h"
#include "dialogs/namingform.h"
#include "document/fontmanager.h"
#include "fontfile/primitives.h"
#include "fontfile/tables/name.h"
#include "fontfile/truetypefont.h"
#include "naming/autonaming.h"
#include "settings/registrysettings.h"

namespace tsy {

uint16_t SystemLanguageID() {
  const QLocale locale = QLocale::system();
  return FindLocaleLanguage(QLocale::languageToString(locale.language()).toStdString(),
                            QLocale::territoryToString(locale.territory()).toStdString())
      .value_or(1033);
}

bool RunNamingForm(const TTrueTypeFontManager& Manager, TTableName& Name, TRegistrySettings& Settings,
                   QWidget* Parent, const TDialogRun& Run) {
  // The manager's list is filled for the dialog; the dialog fills its copy.
  TPlatformInformation info = Manager.PlatformInformation();
  TNamingForm form(Name, Manager.Font().Cmap(), info, Settings, Parent);
  if (Run(form) != QDialog::Accepted) return false;
  form.SaveSelection();
  return true;
}

bool RunAutoNameForm(const TTrueTypeFontManager& Manager, TTableName& Name, TRegistrySettings& Settings,
                     QWidget* Parent, const TDialogRun& Run) {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  const int64_t seconds =
      DateTimeToLongDateTime(EncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()));
  TAutoNaming naming(Name);
  TAutoNameForm form(naming, Manager.Font(), Settings.AutoNamingUseFontRevision(), SystemLanguageID(), seconds,
                     Parent);
  return Run(form) == QDialog::Accepted;
}

}  // namespace tsy

#pragma once
// The naming dialog and the naming wizard as the table editor runs them.
#include <cstdint>
#include <functional>

class QDialog;
class QWidget;

namespace tsy {

class TRegistrySettings;
class TTableName;
class TTrueTypeFontManager;

using TDialogRun = std::function<int(QDialog&)>;

bool RunNamingForm(const TTrueTypeFontManager& Manager, TTableName& Name, TRegistrySettings& Settings,
                   QWidget* Parent, const TDialogRun& Run);
bool RunAutoNameForm(const TTrueTypeFontManager& Manager, TTableName& Name, TRegistrySettings& Settings,
                     QWidget* Parent, const TDialogRun& Run);

// The Windows language identifier of the user's language (1033 when the
// language table does not know it).
uint16_t SystemLanguageID();

}  // namespace tsy

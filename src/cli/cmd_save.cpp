#include <exception>
#include <memory>

#include "cli/commands.h"
#include "document/fontmanager.h"
#include "document/openfont.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"

namespace tsytool {

int RunSave(const std::vector<std::string>& Args) {
  if (Args.size() != 2) throw UsageError("save needs IN and OUT");
  // The editor's defaults, without touching any stored settings.
  tsy::TRegistrySettings settings(std::make_shared<tsy::TMemorySettingsBackend>());
  // A document as the editor holds one, so that the save runs the editor's
  // save-time commands too.
  tsy::TTrueTypeFontManager document;
  AttachProgress(document.Font());
  try {
    tsy::LoadFontWithSettings(document.Font(), Args[0], settings);
  } catch (const std::exception& e) {
    return Fail(Args[0], e.what());
  }
  try {
    document.SaveFontFile(Args[1], settings);
  } catch (const std::exception& e) {
    return Fail(Args[1], e.what());
  }
  return 0;
}

}  // namespace tsytool

// tsytool properties FONT: the Font Information rows, "Name: value" one a
// line, as the editor's dialog shows them for the font just opened.
#include <cstdio>
#include <exception>
#include <memory>

#include "cli/commands.h"
#include "document/fontinformation.h"
#include "document/openfont.h"
#include "fontfile/truetypefont.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"

namespace tsytool {

int RunProperties(const std::vector<std::string>& Args) {
  if (Args.size() != 1) throw UsageError("properties needs FONT");
  tsy::TRegistrySettings settings(std::make_shared<tsy::TMemorySettingsBackend>());
  tsy::TTrueTypeFont font;
  AttachProgress(font);
  try {
    tsy::LoadFontWithSettings(font, Args[0], settings);
  } catch (const std::exception& e) {
    return Fail(Args[0], e.what());
  }
  const std::string error = tsy::UpdateSummaryValues(font);
  for (const tsy::TFontInformationRow& row : tsy::FontInformationRows(font, error))
    std::printf("%s: %s\n", row.Name.c_str(), row.Value.c_str());
  // The rows are shown as far as they are known; a value that did not fit
  // makes the font unsavable, which the status and the error line say.
  return error.empty() ? 0 : Fail(Args[0], error);
}

}  // namespace tsytool

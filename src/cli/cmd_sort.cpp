// tsytool sort: the Sort Glyphs command without a window, then the editor's
// save.
#include <cstdio>
#include <exception>
#include <memory>

#include "cli/commands.h"
#include "document/fontmanager.h"
#include "document/openfont.h"
#include "document/sortglyphs.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"

namespace tsytool {

int RunSort(const std::vector<std::string>& Args) {
  for (const std::string& a : Args)
    if (a.rfind("--", 0) == 0) throw UsageError("sort: unknown option " + a);
  if (Args.size() != 2) throw UsageError("sort needs IN and OUT");
  tsy::TRegistrySettings settings(std::make_shared<tsy::TMemorySettingsBackend>());
  tsy::TTrueTypeFontManager manager;
  AttachProgress(manager.Font());
  try {
    tsy::LoadFontWithSettings(manager.Font(), Args[0], settings);
  } catch (const std::exception& e) {
    return Fail(Args[0], e.what());
  }
  // Nobody to ask: tables that cannot follow a new glyph order are removed
  // and named on stderr.
  manager.OnTablesRemoved = [&](tsy::TTrueTypeFontManager&, const std::string& Message) {
    std::fprintf(stderr, "tsytool: %s: %s\n", Args[0].c_str(), Message.c_str());
  };
  try {
    tsy::SortGlyphs(manager);
  } catch (const std::exception& e) {
    return Fail(Args[0], e.what());
  }
  try {
    manager.SaveFontFile(Args[1], settings);
  } catch (const std::exception& e) {
    return Fail(Args[1], e.what());
  }
  return 0;
}

}  // namespace tsytool

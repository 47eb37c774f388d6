#include "cli/editandsave.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "cli/commands.h"
#include "document/fontmanager.h"
#include "document/openfont.h"
#include "fontfile/warnings.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"

namespace tsytool {

int LoadEditSave(const std::string& In, const std::string& Out, const TFontEdit& Edit) {
  tsy::TRegistrySettings settings(std::make_shared<tsy::TMemorySettingsBackend>());
  // A document as the editor holds one, so that the save runs the editor's
  // save-time commands too.
  tsy::TTrueTypeFontManager manager;
  AttachProgress(manager.Font());
  try {
    tsy::LoadFontWithSettings(manager.Font(), In, settings);
  } catch (const std::exception& e) {
    return Fail(In, e.what());
  }
  // A batch has nobody to ask: tables that cannot follow a change of the
  // glyphs are removed and named on stderr.
  manager.OnTablesRemoved = [&](tsy::TTrueTypeFontManager&, const std::string& Message) {
    std::fprintf(stderr, "tsytool: %s: %s\n", In.c_str(), Message.c_str());
  };
  try {
    Edit(manager, settings);
  } catch (const UsageError&) {
    throw;
  } catch (const FileError& e) {
    return Fail(e.File, e.what());
  } catch (const std::exception& e) {
    return Fail(In, e.what());
  }
  // What the save itself had to leave out or mend is told, not kept quiet.
  tsy::TWarningCollector::Clear();
  try {
    // OUT's extension names the format; any other name keeps the one opened.
    manager.Font().FileFormat = tsy::SaveFormatFor(Out, manager.Font().FileFormat);
    manager.SaveFontFile(Out, settings);
  } catch (const std::exception& e) {
    return Fail(Out, e.what());
  }
  for (const std::string& w : tsy::TWarningCollector::Warnings())
    std::fprintf(stderr, "tsytool: %s: %s\n", Out.c_str(), w.c_str());
  return 0;
}

}  // namespace tsytool

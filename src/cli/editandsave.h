// The shape every editing command of tsytool shares: load IN as the editor
// would, change it, save OUT through the editor's save path.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>

namespace tsy {
class TTrueTypeFontManager;
class TRegistrySettings;
}  // namespace tsy

namespace tsytool {

// A failure that belongs to another file than IN (a picture, a pair list).
class FileError : public std::runtime_error {
 public:
  FileError(std::string FileName, const std::string& Message)
      : std::runtime_error(Message), File(std::move(FileName)) {}
  std::string File;
};

using TFontEdit = std::function<void(tsy::TTrueTypeFontManager& Manager, tsy::TRegistrySettings& Settings)>;

// Loads In with the editor's defaults (no stored setting is read or
// written), runs Edit and saves Out. Edit stops by throwing: a UsageError
// goes on up, a FileError is reported against its file, anything else
// against In. Out is written only when everything before succeeded, and the
// save itself never damages it. Returns the exit status (0 or Fail's 1).
int LoadEditSave(const std::string& In, const std::string& Out, const TFontEdit& Edit);

}  // namespace tsytool

#include "cli/commands.h"
#include "cli/editandsave.h"

namespace tsytool {

int RunSave(const std::vector<std::string>& Args) {
  if (Args.size() != 2) throw UsageError("save needs IN and OUT");
  return LoadEditSave(Args[0], Args[1], [](tsy::TTrueTypeFontManager&, tsy::TRegistrySettings&) {});
}

}  // namespace tsytool

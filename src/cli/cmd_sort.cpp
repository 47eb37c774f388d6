// tsytool sort: the Sort Glyphs command without a window, then the editor's
// save.
#include "cli/commands.h"
#include "cli/editandsave.h"
#include "document/sortglyphs.h"

namespace tsytool {

int RunSort(const std::vector<std::string>& Args) {
  for (const std::string& a : Args)
    if (a.rfind("--", 0) == 0) throw UsageError("sort: unknown option " + a);
  if (Args.size() != 2) throw UsageError("sort needs IN and OUT");
  return LoadEditSave(Args[0], Args[1],
                      [](tsy::TTrueTypeFontManager& Manager, tsy::TRegistrySettings&) { tsy::SortGlyphs(Manager); });
}

}  // namespace tsytool

#pragma once
// The one-line summary of a font validation run, as the wizard's report page
// and `tsytool validate` show it.
#include <string>

namespace tsy {

// Fixing: repairs were asked for; Fixed: glyphs a repair changed; Problems:
// glyphs the report lists.
std::string ValidationSummary(bool Fixing, int Fixed, int Problems);

}  // namespace tsy

#pragma once
// The names of the 128 Unicode range bits of OS/2, which grew with each
// version of the table: the lines of the Unicode range dialog.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace tsy {

struct TRangeName {
  size_t Bit;
  const char* Name;
};

// The bits a version names (none for version 0; versions above 4 share 4's).
std::span<const TRangeName> UnicodeRangeNames(int Version);
// One line per bit 0..127: the version's name, or the reserved text.
std::vector<std::string> UnicodeRangeCaptions(int Version);

}  // namespace tsy

#pragma once
// The language lines of the naming dialog: how a language group is captioned
// on each platform, and which languages "Add..." offers.
#include <cstdint>
#include <string>
#include <vector>

namespace tsy {

class TNamePlatformList;

// "<none>" for language 0 of platforms 0 and 2, the Macintosh or Windows
// language name for platforms 1 and 3, otherwise the number.
std::string LanguageCaption(uint16_t PlatformID, uint16_t LanguageID);

struct TLanguageChoice {
  uint16_t LanguageID;
  std::string Caption;
};

// What "Add..." offers for a platform group (which may be missing): the
// language table's rows whose names are not already lines (compared without
// case), or "<none>" on other platforms while language 0 is missing.
std::vector<TLanguageChoice> AddableLanguages(uint16_t PlatformID, const TNamePlatformList* Group);

}  // namespace tsy

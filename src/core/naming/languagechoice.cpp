#include "naming/languagechoice.h"

#include <algorithm>
#include <cctype>

#include "fontfile/tables/name.h"

namespace tsy {

namespace {

bool SameNoCase(const std::string& A, const std::string& B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char a, char b) {
           return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b));
         });
}

}  // namespace

std::string LanguageCaption(uint16_t PlatformID, uint16_t LanguageID) {
  switch (PlatformID) {
    case 0:
    case 2:
      return LanguageID == 0 ? "<none>" : std::to_string(LanguageID);
    case 1:
      return MacLanguageName(LanguageID);
    case 3:
      return LocaleLanguageName(LanguageID);
    default:
      return std::to_string(LanguageID);
  }
}

std::vector<TLanguageChoice> AddableLanguages(uint16_t PlatformID, const TNamePlatformList* Group) {
  std::vector<TLanguageChoice> out;
  if (PlatformID == 1 || PlatformID == 3) {
    std::vector<std::string> lines;
    if (Group)
      for (const auto& l : Group->Languages) lines.push_back(LanguageCaption(PlatformID, l->LanguageID));
    // A named pair, not a structured binding: clang before 16 cannot capture
    // a binding in the lambda.
    for (const auto& entry : LanguageTable(PlatformID)) {
      const std::string& name = entry.second;
      if (std::none_of(lines.begin(), lines.end(), [&](const std::string& l) { return SameNoCase(l, name); }))
        out.push_back({entry.first, name});
    }
  } else if (!Group || !Group->FindLanguage(0)) {
    out.push_back({0, "<none>"});
  }
  return out;
}

}  // namespace tsy

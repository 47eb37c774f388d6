#include "document/platformlines.h"

#include <algorithm>

#include "fontfile/tables/cmap.h"
#include "fontfile/tables/name.h"

namespace tsy {

std::vector<TEncodingEntry> NamePlatformPairs(const TTableName* Name) {
  std::vector<TEncodingEntry> pairs;
  if (Name)
    for (size_t i = 0; i < Name->PlatformCount(); ++i)
      pairs.push_back({Name->Platform(i).PlatformID, Name->Platform(i).EncodingID});
  return pairs;
}

std::vector<TEncodingEntry> CmapPlatformPairs(const TTableCmap* Cmap) {
  std::vector<TEncodingEntry> pairs;
  if (Cmap)
    for (size_t i = 0; i < Cmap->SubTables.Count(); ++i)
      pairs.push_back({Cmap->SubTables.Items(i).PlatformID, Cmap->SubTables.Items(i).EncodingID});
  return pairs;
}

namespace {

char Lower(char C) { return C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C; }

bool LessIgnoringCase(const std::string& A, const std::string& B) {
  return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(),
                                      [](char X, char Y) { return Lower(X) < Lower(Y); });
}

}  // namespace

void SortPlatformLines(TPlatformStrings& Lines) {
  std::stable_sort(Lines.begin(), Lines.end(),
                   [](const TPlatformLine& A, const TPlatformLine& B) { return LessIgnoringCase(A.Text, B.Text); });
}

void FillPlatformLines(TPlatformInformation& Info, TPlatformStrings& Lines, const TTableName* Name,
                       const TTableCmap* Cmap) {
  Info.FillStrings(Lines, NamePlatformPairs(Name), CmapPlatformPairs(Cmap));
  SortPlatformLines(Lines);
}

}  // namespace tsy

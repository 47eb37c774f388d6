#pragma once
// The platform lists of the table dialogs and the Find window: one line per
// platform/encoding pair of a font's name and cmap tables, sorted by caption
// without regard to case, each line carrying its pair.
#include <vector>

#include "settings/platforminformation.h"

namespace tsy {

class TTableCmap;
class TTableName;

std::vector<TEncodingEntry> NamePlatformPairs(const TTableName* Name);
std::vector<TEncodingEntry> CmapPlatformPairs(const TTableCmap* Cmap);

// Stable: lines whose captions differ only in case keep their order.
void SortPlatformLines(TPlatformStrings& Lines);

// Info.FillStrings from the tables (either may be missing), then sorted.
void FillPlatformLines(TPlatformInformation& Info, TPlatformStrings& Lines, const TTableName* Name,
                       const TTableCmap* Cmap);

}  // namespace tsy

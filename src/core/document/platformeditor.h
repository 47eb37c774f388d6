#pragma once
// What the Platform Manager does to its working cmap and name tables: the
// encodings that can still be added, adding a pair, deleting one from both
// tables, and switching the Windows platform between Symbol and Unicode.
#include <cstdint>
#include <string>
#include <vector>

#include "settings/platforminformation.h"

namespace tsy {

class TTableCmap;
class TTableName;

// The platforms of the Add Platform dialog, in its order.
struct TPlatformChoice {
  uint16_t PlatformID;
  const char* Caption;
};
const std::vector<TPlatformChoice>& AddablePlatforms();

// Every encoding of the platform whose pair is not yet one of Lines, in the
// order of the platform/encoding table, captioned with its name; for the
// custom platform (4) each number 0 to 255 not yet present.
TPlatformStrings AddableEncodings(uint16_t PlatformID, const TPlatformStrings& Lines);

// A new subtable for the pair; false when the pair already has one.
bool AddPlatformPair(TTableCmap& Cmap, TEncodingEntry Pair);
// The pair's subtable and its naming records go.
void RemovePlatformPair(TTableCmap& Cmap, TTableName& Name, TEncodingEntry Pair);

// "&Change" applies to (3, 0) and (3, 1) only, and only while the other
// encoding exists in neither table: rebuilding over an existing subtable
// would lose its mappings, and renaming the naming records onto existing
// ones would leave two records for one name.
bool IsWindowsEncodingPair(TEncodingEntry Pair);
bool CanChangeWindowsEncoding(const TTableCmap& Cmap, const TTableName& Name, TEncodingEntry Pair);
// The (3, E) subtable is replaced by an empty format 4 (3, N) subtable
// filled from the Macintosh Roman subtable when there is one; the naming
// records of (3, E) take encoding N. Returns the new pair; does nothing
// (and returns Pair) when CanChangeWindowsEncoding says no.
TEncodingEntry ChangeWindowsEncoding(TTableCmap& Cmap, TTableName& Name, TEncodingEntry Pair);

extern const char* const kChangeWindowsEncodingQuestion;

}  // namespace tsy

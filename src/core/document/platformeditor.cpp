#include "document/platformeditor.h"

#include <algorithm>

#include "fontfile/fonttable.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/name.h"

namespace tsy {

const char* const kChangeWindowsEncodingQuestion =
    "Converting between Microsoft Unicode and Microsoft Symbol can result in losing some mappings! Continue anyway?";

const std::vector<TPlatformChoice>& AddablePlatforms() {
  static const std::vector<TPlatformChoice> platforms = {
      {0, "Unicode"}, {1, "Macintosh"}, {2, "ISO"}, {3, "Microsoft"}, {4, "Custom"}};
  return platforms;
}

namespace {

// The encodings the platform/encoding table names for each platform.
std::vector<uint16_t> KnownEncodings(uint16_t PlatformID) {
  std::vector<uint16_t> ids;
  switch (PlatformID) {
    case 0:
      ids = {0, 1, 2, 3, 4};
      break;
    case 1:
      for (uint16_t e = 0; e <= 32; ++e) ids.push_back(e);
      break;
    case 2:
      ids = {0, 1, 2};
      break;
    case 3:
      ids = {0, 1, 2, 3, 4, 5, 6, 10};
      break;
    case 4:
      for (uint16_t e = 0; e <= 255; ++e) ids.push_back(e);
      break;
    default:
      break;
  }
  return ids;
}

bool HasLine(const TPlatformStrings& Lines, TEncodingEntry Pair) {
  return std::any_of(Lines.begin(), Lines.end(), [&](const TPlatformLine& L) { return L.Entry == Pair; });
}

}  // namespace

TPlatformStrings AddableEncodings(uint16_t PlatformID, const TPlatformStrings& Lines) {
  TPlatformStrings result;
  for (uint16_t e : KnownEncodings(PlatformID)) {
    const TEncodingEntry pair{PlatformID, e};
    if (!HasLine(Lines, pair)) result.push_back({PlatformEncodingName(PlatformID, e), pair});
  }
  return result;
}

bool AddPlatformPair(TTableCmap& Cmap, TEncodingEntry Pair) {
  if (Cmap.FindSubTable(Pair.PlatformID, Pair.EncodingID)) return false;
  return Cmap.CreateSubTable(Pair.PlatformID, Pair.EncodingID) != nullptr;
}

void RemovePlatformPair(TTableCmap& Cmap, TTableName& Name, TEncodingEntry Pair) {
  Cmap.DeleteSubTable(Pair.PlatformID, Pair.EncodingID);
  Name.DeletePlatform(Pair.PlatformID, Pair.EncodingID);
}

bool IsWindowsEncodingPair(TEncodingEntry Pair) {
  return Pair.PlatformID == 3 && (Pair.EncodingID == 0 || Pair.EncodingID == 1);
}

bool CanChangeWindowsEncoding(const TTableCmap& Cmap, const TTableName& Name, TEncodingEntry Pair) {
  if (!IsWindowsEncodingPair(Pair)) return false;
  const uint16_t other = Pair.EncodingID == 0 ? 1 : 0;
  return !Cmap.SubTables.Find(3, other) && !Name.FindPlatform(3, other);
}

TEncodingEntry ChangeWindowsEncoding(TTableCmap& Cmap, TTableName& Name, TEncodingEntry Pair) {
  if (!CanChangeWindowsEncoding(Cmap, Name, Pair)) return Pair;
  const uint16_t other = Pair.EncodingID == 0 ? 1 : 0;
  Cmap.BuildFromMacRoman(3, Pair.EncodingID, other);
  Name.SetPlatformEncoding(3, Pair.EncodingID, other);
  return {3, other};
}

}  // namespace tsy

// Reads arbitrary bytes as a layout table and renumbers it. The first byte
// picks the table (GSUB, GPOS, GDEF, MATH, BASE, JSTF) and the kind of
// renumbering, the next two the glyph count. ERenumberError is an accepted
// answer; a crash, leak or hang is not, and neither is a rewritten table that
// the rewriter itself cannot read again.
#include <cstdint>
#include <cstdlib>
#include <numeric>

#include "fontfile/layout/layoutrenumber.h"

namespace {

tsy::TGlyphMap MapFor(uint8_t Kind, size_t Count) {
  switch (Kind % 4) {
    case 0: return tsy::TGlyphMap::Deletion(Count, {int32_t(Count / 3)});
    case 1: return tsy::TGlyphMap::Exchange(Count, 1, int32_t(Count) - 2);
    case 2: {
      std::vector<int32_t> reversed(Count);
      std::iota(reversed.rbegin(), reversed.rend(), 0);
      return tsy::TGlyphMap::Permutation(reversed);
    }
  }
  return tsy::TGlyphMap::Insertion(Count, {int32_t(Count / 2)}, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 3) return 0;
  static const char* const kTags[] = {"GSUB", "GPOS", "GDEF", "MATH", "BASE", "JSTF"};
  const std::string tag = kTags[Data[0] % 6];
  const size_t count = std::max<size_t>(4, std::min<size_t>(Data[1] << 8 | Data[2], 65534));
  const tsy::TGlyphMap map = MapFor(uint8_t(Data[0] / 6), count);
  const std::vector<uint8_t> table(Data + 3, Data + Size);
  std::vector<uint8_t> out;
  try {
    out = tsy::RenumberLayoutTable(tag, table, map);
  } catch (const tsy::ERenumberError&) {
    return 0;
  }
  std::vector<int32_t> identity(map.NewCount());
  std::iota(identity.begin(), identity.end(), 0);
  try {
    tsy::RewriteLayoutTable(tag, out, tsy::TGlyphMap(identity, map.NewCount()));
  } catch (const tsy::ERenumberError&) {
    std::abort();  // a table this program wrote must read again
  }
  return 0;
}

// Renumbers arbitrary bytes as one of the tables kept as bytes. Byte 0
// picks the table, byte 1 the map (its low six bits the glyph count less
// one, its top two bits insertion, deletion, exchange or reversal), bytes 2
// and 3 where the second table of a pair (vmtx, EBDT, CBDT) starts in the
// rest. ERenumberError is the accepted answer to bytes that do not read; a
// crash, leak or hang is not.
#include <cstdint>
#include <numeric>
#include <vector>

#include "fontfile/renumber/rawtables.h"

namespace {

tsy::TGlyphMap PickMap(uint8_t Byte) {
  const size_t count = size_t(Byte & 0x3F) + 1;
  switch (Byte >> 6) {
    case 0:
      return tsy::TGlyphMap::Insertion(count, {int32_t(count / 2)}, 2);
    case 1:
      return tsy::TGlyphMap::Deletion(count, {1});
    case 2:
      return tsy::TGlyphMap::Exchange(count, 0, int32_t(count - 1));
    default: {
      std::vector<int32_t> reversed(count);
      std::iota(reversed.rbegin(), reversed.rend(), 0);
      return tsy::TGlyphMap::Permutation(reversed);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 4) return 0;
  const tsy::TGlyphMap map = PickMap(Data[1]);
  const std::vector<uint8_t> rest(Data + 4, Data + Size);
  const size_t split = std::min<size_t>(size_t(Data[2]) << 8 | Data[3], rest.size());
  const std::vector<uint8_t> first(rest.begin(), rest.begin() + std::ptrdiff_t(split)),
      second(rest.begin() + std::ptrdiff_t(split), rest.end());
  static const char* const kSingles[] = {"hdmx", "LTSH", "VORG", "COLR", "SVG ", "sbix", "kern"};
  static const char* const kPairs[][2] = {{"vhea", "vmtx"}, {"EBLC", "EBDT"}, {"CBLC", "CBDT"}};
  try {
    const unsigned kind = Data[0] % 13;
    if (kind == 0) {
      tsy::RenumberCmapSubtable(rest, map);
    } else if (kind == 1) {
      tsy::RenumberKernSubtable(rest, map);
    } else if (kind < 9) {
      tsy::TRawTableBytes tables = {{kSingles[kind - 2], rest}};
      tsy::RenumberRawTables(tables, map);
      tsy::RenumberRawTables(tables, map.Inverse());  // what the renumberer wrote reads again
    } else if (kind < 12) {
      tsy::TRawTableBytes tables = {{kPairs[kind - 9][0], first}, {kPairs[kind - 9][1], second}};
      tsy::RenumberRawTables(tables, map);
      tsy::RenumberRawTables(tables, map.Inverse());
    } else {
      tsy::RenumberKernTable(rest, map);
    }
  } catch (const tsy::ERenumberError&) {
  }
  return 0;
}

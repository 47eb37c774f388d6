// VORG: vertical origins of the glyphs that differ from the default, sorted
// by glyph. An inserted glyph takes the default.
#include <algorithm>

#include "fontfile/renumber/rawbytes.h"
#include "fontfile/renumber/rawtableparts.h"

namespace tsy {

TBytes RenumberVORG(const TBytes& Bytes, const TGlyphMap& Map) {
  if (LeavesTablesAlone(Map)) return Bytes;
  const TRawReader r(Bytes, "VORG");
  const uint32_t count = r.U16(6);
  r.Need(8, uint64_t(count) * 4, "the vertical origin records");
  std::vector<std::pair<int32_t, uint16_t>> records;  // glyph, origin
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t n = Map.New(r.U16(8 + uint64_t(i) * 4));
    if (n != TGlyphMap::kDeleted) records.push_back({n, r.U16(8 + uint64_t(i) * 4 + 2)});
  }
  if (!Map.KeepsOrder()) std::sort(records.begin(), records.end());
  TRawWriter w("VORG");
  w.Append(r.Data(0, 6), 6);
  w.U16(records.size());
  for (const auto& [glyph, origin] : records) {
    w.U16(uint32_t(glyph), "glyph");
    w.U16(origin);
  }
  return w.Take();
}

}  // namespace tsy

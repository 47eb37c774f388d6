// hdmx and LTSH: one byte per glyph for each device size.
#include <algorithm>

#include "fontfile/renumber/rawbytes.h"
#include "fontfile/renumber/rawtableparts.h"

namespace tsy {

// hdmx records hold pixelSize, maxWidth and one width per glyph, each record
// padded to a multiple of four. An inserted glyph is empty: width 0.
TBytes RenumberHdmx(const TBytes& Bytes, const TGlyphMap& Map) {
  if (LeavesTablesAlone(Map) && Map.NewCount() == Map.OldCount()) return Bytes;
  const TRawReader r(Bytes, "hdmx");
  const uint32_t records = r.U16(2), recordSize = r.U32(4);
  if (recordSize < Map.OldCount() + 2) r.Fail("records shorter than the glyph count");
  r.Need(8, uint64_t(records) * recordSize, "the device records");
  const size_t newSize = (Map.NewCount() + 2 + 3) / 4 * 4;
  TRawWriter w("hdmx");
  w.Append(r.Data(0, 4), 4);
  w.U32(newSize, "record size");
  for (uint32_t i = 0; i < records; ++i) {
    const uint64_t at = 8 + uint64_t(i) * recordSize;
    const uint8_t* widths = r.Data(at + 2, Map.OldCount());
    const size_t start = w.Size();
    w.U8(r.U8(at));
    w.U8(r.U8(at + 1));
    uint8_t widest = 0;
    for (size_t n = 0; n < Map.NewCount(); ++n) {
      const int32_t old = Map.Old(int64_t(n));
      const uint8_t width = old == TGlyphMap::kDeleted ? 0 : widths[old];
      widest = std::max(widest, width);
      w.U8(width);
    }
    // Only a deletion can take away the widest glyph; otherwise the stored
    // maximum stays as the font had it.
    if (Map.DeletesAny()) w.Bytes()[start + 1] = widest;
    w.PadTo(4);
  }
  return w.Take();
}

// LTSH: the size from which each glyph scales linearly. An empty glyph has
// nothing hinting could change, so it is linear from size 1 on.
TBytes RenumberLTSH(const TBytes& Bytes, const TGlyphMap& Map) {
  if (LeavesTablesAlone(Map) && Map.NewCount() == Map.OldCount()) return Bytes;
  const TRawReader r(Bytes, "LTSH");
  const uint32_t count = r.U16(2);
  if (count != Map.OldCount())
    r.Fail("it has " + std::to_string(count) + " glyphs, the font " + std::to_string(Map.OldCount()));
  const uint8_t* pels = r.Data(4, count);
  TRawWriter w("LTSH");
  w.Append(r.Data(0, 2), 2);
  w.U16(Map.NewCount(), "glyph count");
  for (size_t n = 0; n < Map.NewCount(); ++n) {
    const int32_t old = Map.Old(int64_t(n));
    w.U8(old == TGlyphMap::kDeleted ? 1 : pels[old]);
  }
  return w.Take();
}

}  // namespace tsy

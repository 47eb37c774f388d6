// sbix: per strike, an offset array of numGlyphs + 1 entries into the
// glyphs' image records. A 'dupe' record names another glyph by number.
#include "fontfile/renumber/rawbytes.h"
#include "fontfile/renumber/rawtableparts.h"

namespace tsy {
namespace {

// The tag 'dupe' packed big-endian into one 32-bit value, so it compares directly with the graphic
// type that U32 reads at offset 4 of an image record.
constexpr uint32_t kDupe = uint32_t('d') << 24 | uint32_t('u') << 16 | uint32_t('p') << 8 | 'e';

// Appends one strike to W. It copies the strike's 4-byte header, reserves a zeroed array of
// newCount + 1 offsets, and then appends each glyph's image in the new order. Offsets are measured
// from the strike's own start in W, which is why start is kept.
void RenumberStrike(const TRawReader& Strike, const TGlyphMap& Map, TRawWriter& W) {
  const size_t oldCount = Map.OldCount(), newCount = Map.NewCount();
  // Checks the whole old offset array (oldCount + 1 entries after the header) before any entry is
  // read; the 64-bit product cannot wrap.
  Strike.Need(4, (uint64_t(oldCount) + 1) * 4, "the glyph data offsets");
  const size_t start = W.Size();
  W.Append(Strike.Data(0, 4), 4);
  const size_t offsetsAt = W.Size();
  W.Zeros((newCount + 1) * 4);
  for (size_t n = 0; n < newCount; ++n) {
    // Each offset is written before its glyph's data, so a glyph that adds no image gets length
    // zero. Example: newCount 2 gives a 4-byte header and 3 offsets, so data starts at 16. A
    // 30-byte image for glyph 0 makes the offsets 16 and 46, and an inserted glyph 1 ends at 46
    // too.
    W.PutU32(offsetsAt + n * 4, W.Size() - start, "glyph data offset");
    const int32_t old = Map.Old(int64_t(n));
    if (old == TGlyphMap::kDeleted) continue;  // inserted: no image
    // A glyph's image runs from its own offset to the next glyph's offset.
    const uint32_t from = Strike.U32(4 + uint64_t(old) * 4), to = Strike.U32(4 + uint64_t(old) * 4 + 4);
    if (to < from) Strike.Fail("glyph " + std::to_string(old) + " has a negative data length");
    if (from == to) continue;
    Strike.Need(from, to - from, "a glyph's image");
    // A record needs at least 10 bytes to hold the 4-byte origin, the 4-byte type and the 2-byte
    // glyph number a 'dupe' names at offset 8. Shorter records are copied unchanged.
    if (to - from >= 10 && Strike.U32(from + 4) == kDupe) {
      // A copy of a deleted glyph has nothing left to show.
      const int32_t target = Map.New(Strike.U16(from + 8));
      // The glyph is left with an empty image; SbixGlyphsLosingColour reports it.
      if (target == TGlyphMap::kDeleted) continue;
      const size_t at = W.Size();
      W.Append(Strike.Data(from, to - from), to - from);
      // The copied record keeps everything but its glyph number, which is patched in place to the
      // new number of the glyph it copies.
      W.PutU16(at + 8, uint32_t(target), "dupe glyph");
    } else {
      W.Append(Strike.Data(from, to - from), to - from);
    }
  }
  // The closing entry marks the end of the last glyph's data.
  W.PutU32(offsetsAt + newCount * 4, W.Size() - start, "glyph data offset");
}

}  // namespace

// Flags every surviving old glyph whose image in any strike is a 'dupe' of a deleted glyph,
// because RenumberStrike leaves such images empty. When Map deletes nothing, it returns at once
// without reading the table.
std::vector<uint32_t> SbixGlyphsLosingColour(const TBytes& Bytes, const TGlyphMap& Map) {
  std::vector<uint32_t> out;
  if (!Map.DeletesAny()) return out;
  const TRawReader r(Bytes, "sbix");
  const uint32_t strikes = r.U32(4);
  r.Need(8, uint64_t(strikes) * 4, "the strike offsets");
  if (uint64_t(strikes) * (uint64_t(Map.OldCount()) + 1) * 4 > r.Size()) r.Fail("strikes overlap");
  // One flag per old glyph, so a glyph flagged by several strikes is listed only once, and the
  // final pass lists the flagged glyphs in ascending order.
  std::vector<uint8_t> loses(Map.OldCount(), 0);
  for (uint32_t i = 0; i < strikes; ++i) {
    const TRawReader strike = r.Sub(r.U32(8 + uint64_t(i) * 4), "strike " + std::to_string(i));
    strike.Need(4, (uint64_t(Map.OldCount()) + 1) * 4, "the glyph data offsets");
    for (uint32_t g = 0; g < Map.OldCount(); ++g) {
      if (Map.New(g) == TGlyphMap::kDeleted) continue;
      const uint32_t from = strike.U32(4 + uint64_t(g) * 4), to = strike.U32(4 + uint64_t(g) * 4 + 4);
      // Reversed or short records are passed over here rather than reported; renumbering the table
      // reports them.
      if (to < from || to - from < 10) continue;
      strike.Need(from, to - from, "a glyph's image");
      if (strike.U32(from + 4) == kDupe && Map.New(strike.U16(from + 8)) == TGlyphMap::kDeleted) loses[g] = 1;
    }
  }
  for (uint32_t g = 0; g < loses.size(); ++g)
    if (loses[g]) out.push_back(g);
  return out;
}

// Rewrites the table as its 8-byte header, an array of strike offsets, then each renumbered
// strike. Appended glyphs still force a rewrite, because every strike's offset array grows with
// the glyph count.
TBytes RenumberSbix(const TBytes& Bytes, const TGlyphMap& Map) {
  if (LeavesTablesAlone(Map) && Map.NewCount() == Map.OldCount()) return Bytes;
  const TRawReader r(Bytes, "sbix");
  const uint32_t strikes = r.U32(4);
  r.Need(8, uint64_t(strikes) * 4, "the strike offsets");
  // Each strike has its own offset array; strikes that claim more arrays
  // than the table holds overlap, and would multiply the work and output.
  if (uint64_t(strikes) * (uint64_t(Map.OldCount()) + 1) * 4 > r.Size()) r.Fail("strikes overlap");
  TRawWriter w("sbix");
  w.Append(r.Data(0, 8), 8);
  w.Zeros(size_t(strikes) * 4);
  for (uint32_t i = 0; i < strikes; ++i) {
    // Strike offsets count from the table start, which is where w begins, so the writer's size
    // just before a strike is that strike's offset.
    w.PutU32(8 + size_t(i) * 4, w.Size(), "strike offset");
    RenumberStrike(r.Sub(r.U32(8 + uint64_t(i) * 4), "strike " + std::to_string(i)), Map, w);
  }
  return w.Take();
}

}  // namespace tsy

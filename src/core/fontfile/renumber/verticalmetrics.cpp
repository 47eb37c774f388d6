// vhea + vmtx: per-glyph advance heights and top side bearings, with the
// count of long metrics in vhea.
#include <algorithm>
#include <unordered_map>

#include "fontfile/renumber/rawbytes.h"
#include "fontfile/renumber/rawtableparts.h"

namespace tsy {
namespace {

struct TVerticalMetric {
  uint16_t Advance;
  uint16_t TopSideBearing;
};

constexpr uint64_t kLongMetricsAt = 34;  // numOfLongVerMetrics in vhea

// The advance most glyphs share, the smallest on a tie.
uint16_t MostCommonAdvance(const std::vector<TVerticalMetric>& Metrics) {
  std::unordered_map<uint16_t, size_t> counts;
  uint16_t best = 0;
  size_t bestCount = 0;
  for (const TVerticalMetric& m : Metrics) {
    const size_t c = ++counts[m.Advance];
    if (c > bestCount || (c == bestCount && m.Advance < best)) {
      best = m.Advance;
      bestCount = c;
    }
  }
  return best;
}

}  // namespace

void RenumberVerticalMetrics(TBytes& Vhea, TBytes& Vmtx, const TGlyphMap& Map) {
  if (LeavesTablesAlone(Map) && Map.NewCount() == Map.OldCount()) return;
  const TRawReader head(Vhea, "vhea"), body(Vmtx, "vmtx");
  const uint32_t declared = head.U16(kLongMetricsAt);
  const size_t oldCount = Map.OldCount();
  if (declared == 0 && oldCount > 0) head.Fail("no long vertical metrics");
  // A count above the glyph count reads only the glyphs' own entries.
  const size_t longCount = std::min<size_t>(declared, oldCount);
  body.Need(0, uint64_t(longCount) * 4 + uint64_t(oldCount - longCount) * 2, "the metrics of every glyph");
  std::vector<TVerticalMetric> old(oldCount);
  for (size_t g = 0; g < oldCount; ++g)
    old[g] = g < longCount ? TVerticalMetric{body.U16(g * 4), body.U16(g * 4 + 2)}
                           : TVerticalMetric{old[longCount - 1].Advance, body.U16(longCount * 4 + (g - longCount) * 2)};
  // A glyph inserted into a vertical font is most likely one more full-cell
  // ideograph or kana, so it takes the advance most glyphs have rather than
  // zero, which would stack the next glyph on top of it in vertical text. It
  // has no outline yet, hence no bearing: top side bearing 0.
  const TVerticalMetric inserted{MostCommonAdvance(old), 0};
  std::vector<TVerticalMetric> renumbered(Map.NewCount());
  for (size_t n = 0; n < renumbered.size(); ++n) {
    const int32_t o = Map.Old(int64_t(n));
    renumbered[n] = o == TGlyphMap::kDeleted ? inserted : old[size_t(o)];
  }
  // Trailing glyphs that share the last advance need only their bearings.
  size_t newLong = renumbered.size();
  while (newLong > 1 && renumbered[newLong - 2].Advance == renumbered[newLong - 1].Advance) --newLong;
  TRawWriter w("vmtx");
  for (size_t n = 0; n < renumbered.size(); ++n) {
    if (n < newLong) w.U16(renumbered[n].Advance);
    w.U16(renumbered[n].TopSideBearing);
  }
  TRawWriter h("vhea");
  h.Bytes() = Vhea;
  h.PutU16(kLongMetricsAt, newLong, "numOfLongVerMetrics");
  Vmtx = w.Take();
  Vhea = h.Take();
}

}  // namespace tsy

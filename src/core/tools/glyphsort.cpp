#include "tools/glyphsort.h"

#include <utility>

#include "fontfile/tables/cmap.h"
#include "fontfile/tables/macglyphs.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"

namespace tsy {

namespace {

const TCmapEncodingSubTable* SubTableOf(const TTableCmap* Cmap, uint16_t Platform, uint16_t Encoding) {
  if (!Cmap) return nullptr;
  const TCmapEncodingTableEntry* e = Cmap->SubTables.Find(Platform, Encoding);
  return e ? e->SubTable.get() : nullptr;
}

// A lookup that names a glyph the font does not have finds nothing.
int32_t GlyphOrNone(const TCmapEncodingSubTable* Table, uint32_t Code, size_t Count) {
  if (!Table) return -1;
  const int32_t g = Table->GlyphOf(Code);
  return g >= 0 && size_t(g) < Count ? g : -1;
}

struct TSortStopped {};

class TOrderSimulation {
public:
  TOrderSimulation(const TGlyphSortKeys& Keys, const TSortProgress& Progress, const std::atomic<bool>* Stop)
      : FKeys(Keys), FProgress(Progress), FStop(Stop), FAt(Keys.GlyphCount), FWhere(Keys.GlyphCount) {
    for (size_t n = 0; n < FAt.size(); ++n) FAt[n] = FWhere[n] = int32_t(n);
  }

  std::vector<int32_t> Run() {
    const int32_t count = int32_t(FAt.size());
    // .notdef stays the first glyph whatever the tables map to it.
    int32_t next = 1;
    for (size_t group = 0; group < FKeys.FixedGroups.size(); ++group) {
      for (int32_t glyph : FKeys.FixedGroups[group]) {
        if (glyph < 0) continue;
        const int32_t at = FWhere[size_t(glyph)];
        if (at < next) continue;
        if (at > next) Swap(next, at);
        ++next;
      }
      Report(uint64_t(next));
      CheckStop();
    }
    if (next < count - 1) QuickSort(next, count - 1);
    return FAt;
  }

private:
  void CheckStop() const {
    if (FStop && FStop->load(std::memory_order_relaxed)) throw TSortStopped{};
  }

  void Report(uint64_t Done) {
    const int percent = SortPercent(Done, FAt.size());
    if (percent == FLastPercent) return;
    FLastPercent = percent;
    if (FProgress) FProgress(percent);
  }

  void Swap(int32_t A, int32_t B) {
    std::swap(FAt[size_t(A)], FAt[size_t(B)]);
    FWhere[size_t(FAt[size_t(A)])] = A;
    FWhere[size_t(FAt[size_t(B)])] = B;
  }

  // Mapped glyphs by code, then the others by name, byte by byte.
  int Compare(int32_t A, int32_t B) const {
    const size_t a = size_t(FAt[size_t(A)]), b = size_t(FAt[size_t(B)]);
    const int64_t ca = FKeys.Code[a], cb = FKeys.Code[b];
    if (ca >= 0 && cb >= 0) return ca < cb ? -1 : ca > cb ? 1 : 0;
    if (ca >= 0) return -1;
    if (cb >= 0) return 1;
    const int c = FKeys.Name[a].compare(FKeys.Name[b]);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }

  // One partition of positions L..R about the glyph in the middle; the
  // pivot's position follows it when it is exchanged. Returns (I, J).
  std::pair<int32_t, int32_t> Partition(int32_t L, int32_t R) {
    int32_t i = L, j = R, p = int32_t((int64_t(L) + R) / 2);
    do {
      while (Compare(i, p) < 0) ++i;
      while (Compare(j, p) > 0) --j;
      if (i <= j) {
        if (Compare(i, j) != 0) Swap(i, j);
        if (p == i)
          p = j;
        else if (p == j)
          p = i;
        ++i;
        --j;
      }
    } while (i <= j);
    return {i, j};
  }

  // The recursive quick sort (left part by recursion, right part by the
  // loop) with its frames on the heap: a sorted run of 65,535 glyphs must not
  // depend on the worker's stack size.
  void QuickSort(int32_t L, int32_t R) {
    struct TFrame {
      int32_t L, R, I;
    };
    std::vector<TFrame> frames{{L, R, 0}};
    bool resume = false;
    while (!frames.empty()) {
      if (!resume) {
        CheckStop();
        const auto [i, j] = Partition(frames.back().L, frames.back().R);
        frames.back().I = i;
        if (frames.back().L < j) {
          frames.push_back({frames.back().L, j, 0});
          continue;
        }
      }
      TFrame& f = frames.back();
      f.L = f.I;
      Report(uint64_t(f.I));
      resume = f.I >= f.R;
      if (resume) frames.pop_back();
    }
  }

  const TGlyphSortKeys& FKeys;
  const TSortProgress& FProgress;
  const std::atomic<bool>* FStop;
  std::vector<int32_t> FAt;     // position -> glyph of the original font
  std::vector<int32_t> FWhere;  // glyph of the original font -> position
  int FLastPercent = -1;
};

}  // namespace

int SortPercent(uint64_t Done, uint64_t Total) {
  if (Total == 0) return 0;
  const uint64_t scaled = 100 * Done;
  uint64_t q = scaled / Total;
  const uint64_t twice = 2 * (scaled % Total);
  if (twice > Total || (twice == Total && (q & 1))) ++q;
  return int(q);
}

TGlyphSortKeys GlyphSortKeysOf(const TTrueTypeFont& Font) {
  TGlyphSortKeys keys;
  const size_t count = Font.GlyphCount();
  keys.GlyphCount = count;
  const TTableCmap* cmap = Font.Cmap();
  const TCmapEncodingSubTable* mac = SubTableOf(cmap, 1, 0);
  const TCmapEncodingSubTable* unicode = SubTableOf(cmap, 3, 1);
  const TCmapEncodingSubTable* full = SubTableOf(cmap, 3, 10);
  const TCmapEncodingSubTable* symbol = SubTableOf(cmap, 3, 0);

  std::vector<int32_t> control;
  for (uint32_t code = 1; code <= 31; ++code)
    if (code != 8 && code != 9 && code != 13) control.push_back(GlyphOrNone(mac, code, count));
  keys.FixedGroups.push_back(std::move(control));
  keys.FixedGroups.push_back({GlyphOrNone(mac, 0, count), GlyphOrNone(mac, 8, count), GlyphOrNone(mac, 29, count)});
  keys.FixedGroups.push_back({GlyphOrNone(mac, 13, count)});
  std::vector<int32_t> standard;
  for (int n = 0; n < kStandardMacGlyphCount; ++n) {
    const TheTheMacintoshCharacterSets& entry = StandardMacGlyph(n);
    int32_t g = -1;
    if (mac && entry.MacCode > 0 && entry.MacCode != 0xFFFF) g = GlyphOrNone(mac, entry.MacCode, count);
    if (g < 0 && unicode && entry.Unicode >= 0) g = GlyphOrNone(unicode, uint32_t(entry.Unicode), count);
    standard.push_back(g);
  }
  keys.FixedGroups.push_back(std::move(standard));

  keys.Code.assign(count, -1);
  for (size_t g = 0; g < count && g <= 0xFFFF; ++g) {
    int64_t code = -1;
    if (unicode) {
      code = unicode->CharOf(uint16_t(g));
      if (code < 0 && full) code = full->CharOf(uint16_t(g));
    } else if (symbol) {
      code = symbol->CharOf(uint16_t(g));
    }
    keys.Code[g] = code;
  }
  keys.Name.assign(count, std::string());
  if (const TTablePost* post = Font.Post(); post && post->HasGlyphNames())
    for (size_t g = 0; g < count; ++g) keys.Name[g] = post->GetName(g);
  return keys;
}

std::optional<std::vector<int32_t>> ComputeGlyphSortOrder(const TGlyphSortKeys& Keys, const TSortProgress& Progress,
                                                          const std::atomic<bool>* Stop) {
  if (Keys.GlyphCount == 0) return std::vector<int32_t>{};
  try {
    return TOrderSimulation(Keys, Progress, Stop).Run();
  } catch (const TSortStopped&) {
    return std::nullopt;
  }
}

}  // namespace tsy

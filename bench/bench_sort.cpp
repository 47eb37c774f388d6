// Sorting the glyphs of the largest fonts: the keys read once, the order
// computed on an index array, the font reordered in one renumbering.
// Droid Sans Fallback (about 50,000 glyphs) and Noto Sans CJK member 0
// converted (65,535 glyphs, GSUB and GPOS). Target: seconds for the whole
// command on the CJK font in a release build (one glyph exchange per quick
// sort swap took minutes to over an hour).
#include <benchmark/benchmark.h>

#include <memory>

#include "benchsupport.h"
#include "document/fontmanager.h"
#include "document/sortglyphs.h"
#include "tools/glyphsort.h"

namespace {

const char* const kFallback = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
const char* const kCJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// The worker's part alone: keys in, order out.
void Order(benchmark::State& State, const char* File, bool Member0) {
  tsy::TTrueTypeFontManager m;
  if (!tsybench::LoadInstalledFont(State, m, File, Member0)) return;
  const tsy::TGlyphSortKeys keys = tsy::GlyphSortKeysOf(m.Font());
  for (auto _ : State) benchmark::DoNotOptimize(tsy::ComputeGlyphSortOrder(keys));
  State.counters["glyphs"] = double(keys.GlyphCount);
}

// The whole command: keys, order and the reordering of every table; the
// font is loaded again for each run (outside the timing), since a sorted
// font sorts to itself.
void Sort(benchmark::State& State, const char* File, bool Member0) {
  for (auto _ : State) {
    State.PauseTiming();
    auto m = std::make_unique<tsy::TTrueTypeFontManager>();
    if (!tsybench::LoadInstalledFont(State, *m, File, Member0)) return;
    State.ResumeTiming();
    tsy::SortGlyphs(*m);
    State.PauseTiming();
    m.reset();
    State.ResumeTiming();
  }
}

void BM_SortOrderFallback(benchmark::State& State) { Order(State, kFallback, false); }
void BM_SortOrderCJK(benchmark::State& State) { Order(State, kCJK, true); }
void BM_SortGlyphsFallback(benchmark::State& State) { Sort(State, kFallback, false); }
void BM_SortGlyphsCJK(benchmark::State& State) { Sort(State, kCJK, true); }

}  // namespace

BENCHMARK(BM_SortOrderFallback)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortOrderCJK)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortGlyphsFallback)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SortGlyphsCJK)->Unit(benchmark::kMillisecond)->Iterations(1);

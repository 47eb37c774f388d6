// Changes of the glyph order on the largest fonts: one renumbering pass per
// table whatever the number of glyphs. Droid Sans Fallback (about 50,000
// glyphs): delete all but the first thousand glyphs and undo. Noto Sans CJK
// member 0 converted (65,535 glyphs, GSUB and GPOS): delete 30,000 glyphs
// spread over the font and undo; insert 1,000 at the top and undo; exchange
// two glyphs and undo. Target: about a second for each pair in a release
// build.
#include <benchmark/benchmark.h>

#include "benchsupport.h"
#include "document/fontmanager.h"

namespace {

const char* const kFallback = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
const char* const kCJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

void Delete(benchmark::State& State, const char* File, bool Member0, int First, int Step) {
  tsy::TTrueTypeFontManager m;
  if (!tsybench::LoadInstalledFont(State, m, File, Member0)) return;
  const int n = int(m.Font().GlyphCount());
  for (auto _ : State) {
    m.SelectedGlyphs().Clear();
    for (int g = First; g < n; g += Step) m.SelectedGlyphs().SetSelected(g, true);
    m.DeleteGlyphs();
    m.Undo();
  }
  State.counters["glyphs"] = n;
}

void BM_DeleteAllButAThousandOfFallbackAndUndo(benchmark::State& State) { Delete(State, kFallback, false, 1000, 1); }
void BM_DeleteEveryOtherOfCJKAndUndo(benchmark::State& State) { Delete(State, kCJK, true, 1, 2); }

void BM_InsertThousandIntoCJKAndUndo(benchmark::State& State) {
  tsy::TTrueTypeFontManager m;
  if (!tsybench::LoadInstalledFont(State, m, kCJK, true)) return;
  // 65,535 glyphs leave no room: make some first.
  m.SelectedGlyphs().Clear();
  for (int g = 60000; g < int(m.Font().GlyphCount()); ++g) m.SelectedGlyphs().SetSelected(g, true);
  m.DeleteGlyphs();
  for (auto _ : State) {
    m.InsertGlyphs(1000, tsy::TTrueTypeFontManager::ipAtTop);
    m.Undo();
  }
}

void BM_ExchangeTwoOfCJKAndUndo(benchmark::State& State) {
  tsy::TTrueTypeFontManager m;
  if (!tsybench::LoadInstalledFont(State, m, kCJK, true)) return;
  for (auto _ : State) {
    m.ExchangeGlyphs(100, 30000);
    m.Undo();
  }
}

}  // namespace

BENCHMARK(BM_DeleteAllButAThousandOfFallbackAndUndo)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DeleteEveryOtherOfCJKAndUndo)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_InsertThousandIntoCJKAndUndo)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ExchangeTwoOfCJKAndUndo)->Unit(benchmark::kMillisecond)->Iterations(2);

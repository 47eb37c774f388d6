// Re-shaping a 60-character line of DejaVu Sans after an edit, as the Preview
// and Metrics windows do on every keystroke. Target: under 5 ms in a release
// build, for a metric edit (nothing serialised) and for a GPOS edit (that
// table's bytes taken again and HarfBuzz's face rebuilt).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fontfile/tables/cmap.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/truetypefont.h"
#include "shaping/shapingfont.h"

namespace {

const char* const kLine = "AVATAR Wave To be, or not to be: that is the question. ffi f";  // 60 characters

std::string ShapingBenchFont() {
  if (const char* f = std::getenv("TSY_BENCH_FONT")) return f;
  const char* f = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  return std::filesystem::exists(f) ? f : std::string();
}

void Reshape(benchmark::State& State, const char* EditedTable) {
  const std::string file = ShapingBenchFont();
  if (file.empty()) {
    State.SkipWithError("no benchmark font (set TSY_BENCH_FONT)");
    return;
  }
  tsy::TTrueTypeFont font;
  font.LoadFromFile(file);
  tsy::TShapingFont shaper(font);
  shaper.ShapeUtf8(kLine, {});
  const int v = font.Cmap()->UnicodeGlyph(U'V');
  int step = 0;
  for (auto _ : State) {
    if (EditedTable) font.TableEdited(EditedTable);
    else font.Hmtx()->SetAdvanceWidth(v, 1300 + (++step & 63));
    benchmark::DoNotOptimize(shaper.ShapeUtf8(kLine, {}));
  }
}

void BM_ReshapeAfterMetricEdit(benchmark::State& State) { Reshape(State, nullptr); }
void BM_ReshapeAfterGposEdit(benchmark::State& State) { Reshape(State, "GPOS"); }
void BM_ReshapeAfterCmapEdit(benchmark::State& State) { Reshape(State, "cmap"); }
BENCHMARK(BM_ReshapeAfterMetricEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReshapeAfterGposEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReshapeAfterCmapEdit)->Unit(benchmark::kMillisecond);

}  // namespace

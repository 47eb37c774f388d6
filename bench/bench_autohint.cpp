// Autohint of DejaVu Sans (hinting removed first): ttfautohint's library on
// the bytes the font saves, beside the ttfautohint program with the same
// (default) options on the same file, its start and file writes included.
// Run with --benchmark_filter=Autohint.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fontfile/truetypefont.h"
#include "tools/autohint.h"

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<uint8_t> Dehinted() {
  tsy::TTrueTypeFont font;
  font.LoadFromFile(kFont);
  font.RemoveHinting();
  return font.SaveToBytes(tsy::TFontFileFormat::TrueType);
}

void BM_AutohintLibrary(benchmark::State& State) {
  if (!std::filesystem::exists(kFont)) return State.SkipWithError("font not installed");
  const std::vector<uint8_t> sfnt = Dehinted();
  for (auto _ : State) {
    tsy::TAutohintResult result;
    tsy::RunAutohint(sfnt, {}, result);
    benchmark::DoNotOptimize(result.Instructions.size());
  }
}
BENCHMARK(BM_AutohintLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AutohintProgram(benchmark::State& State) {
  if (!std::filesystem::exists(kFont) || std::system("command -v ttfautohint >/dev/null") != 0)
    return State.SkipWithError("ttfautohint or the font is not installed");
  const auto dir = std::filesystem::temp_directory_path() / "tsy_bench_autohint";
  std::filesystem::create_directories(dir);
  tsy::TTrueTypeFont font;
  font.LoadFromFile(kFont);
  font.RemoveHinting();
  font.SaveToFile((dir / "in.ttf").string(), tsy::TFontFileFormat::TrueType);
  const std::string command = "ttfautohint '" + (dir / "in.ttf").string() + "' '" + (dir / "out.ttf").string() + "'";
  for (auto _ : State)
    if (std::system(command.c_str()) != 0) return State.SkipWithError("ttfautohint failed");
}
BENCHMARK(BM_AutohintProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

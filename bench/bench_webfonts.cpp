// Web fonts: opening DejaVu Sans as WOFF2 beside opening it as TrueType, and
// saving it as WOFF2 beside Debian's woff2_compress program on the same
// TrueType bytes (the program's start and its file writes included, as ours
// writes its file too). Run with --benchmark_filter=Webfont.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fontfile/truetypefont.h"

namespace {

const char* kTrueType = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kWoff2 = "/usr/share/fonts/woff2/dejavu/DejaVuSans.woff2";

void Open(benchmark::State& State, const char* File) {
  if (!std::filesystem::exists(File)) return State.SkipWithError("font not installed");
  auto bytes = tsy::ReadWholeFile(File);
  for (auto _ : State) {
    tsy::TReadOnlyStream s(bytes);
    tsy::TTrueTypeFont font;
    font.LoadFromStream(s);
    benchmark::DoNotOptimize(font.GlyphCount());
  }
  State.SetLabel(File);
}
void BM_WebfontOpenTrueType(benchmark::State& State) { Open(State, kTrueType); }
void BM_WebfontOpenWoff2(benchmark::State& State) { Open(State, kWoff2); }
BENCHMARK(BM_WebfontOpenTrueType)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WebfontOpenWoff2)->Unit(benchmark::kMillisecond);

std::string Scratch() {
  const auto dir = std::filesystem::temp_directory_path() / "tsy_bench_webfonts";
  std::filesystem::create_directories(dir);
  return dir.string();
}

void BM_WebfontSaveWoff2(benchmark::State& State) {
  if (!std::filesystem::exists(kTrueType)) return State.SkipWithError("font not installed");
  tsy::TTrueTypeFont font;
  font.LoadFromFile(kTrueType);
  const std::string out = Scratch() + "/ours.woff2";
  for (auto _ : State) font.SaveToFile(out, tsy::TFontFileFormat::WOFF2);
  State.SetLabel(std::to_string(std::filesystem::file_size(out)) + " bytes");
}
BENCHMARK(BM_WebfontSaveWoff2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WebfontWoff2CompressProgram(benchmark::State& State) {
  if (!std::filesystem::exists(kTrueType) || std::system("command -v woff2_compress >/dev/null") != 0)
    return State.SkipWithError("woff2_compress or the font is not installed");
  // The program writes NAME.woff2 beside NAME.ttf: it works on a copy.
  const std::string in = Scratch() + "/theirs.ttf";
  std::filesystem::copy_file(kTrueType, in, std::filesystem::copy_options::overwrite_existing);
  const std::string command = "woff2_compress '" + in + "' >/dev/null 2>&1";
  for (auto _ : State)
    if (std::system(command.c_str()) != 0) return State.SkipWithError("woff2_compress failed");
  State.SetLabel(std::to_string(std::filesystem::file_size(Scratch() + "/theirs.woff2")) + " bytes");
}
BENCHMARK(BM_WebfontWoff2CompressProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

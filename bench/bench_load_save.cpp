// Load and save of large installed fonts, from memory, so the numbers are the
// engine's and not the disk's. TSY_BENCH_FONT names another font to measure.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "document/fontmanager.h"
#include "document/openfont.h"
#include "document/transformglyphs.h"
#include "fontfile/truetypefont.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "transform/transformfeatures.h"
#include "transform/transformprogram.h"

namespace {

std::string BenchFont() {
  if (const char* f = std::getenv("TSY_BENCH_FONT")) return f;
  for (const char* f : {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
    if (std::filesystem::exists(f)) return f;
  return {};
}

void BM_LoadFont(benchmark::State& State) {
  const std::string file = BenchFont();
  if (file.empty()) return State.SkipWithError("no font to measure");
  auto bytes = tsy::ReadWholeFile(file);
  for (auto _ : State) {
    tsy::TReadOnlyStream s(bytes);
    tsy::TTrueTypeFont font;
    font.LoadFromStream(s);
    benchmark::DoNotOptimize(font.TableCount());
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(bytes->size()));
  State.SetLabel(file);
}
BENCHMARK(BM_LoadFont)->Unit(benchmark::kMillisecond);

void BM_SaveFont(benchmark::State& State) {
  const std::string file = BenchFont();
  if (file.empty()) return State.SkipWithError("no font to measure");
  auto bytes = tsy::ReadWholeFile(file);
  tsy::TReadOnlyStream s(bytes);
  tsy::TTrueTypeFont font;
  font.LoadFromStream(s);
  for (auto _ : State) {
    tsy::TMemoryStream out;
    font.SaveToStream(out);
    benchmark::DoNotOptimize(out.Size());
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(bytes->size()));
  State.SetLabel(file);
}
BENCHMARK(BM_SaveFont)->Unit(benchmark::kMillisecond);

// Open and save as the editor does: the load settings, the save-time
// commands (bearings, modified date) and the file written, through the
// document manager.
void EditorSave(tsy::TTrueTypeFontManager& Manager, tsy::TRegistrySettings& Settings) {
  tsy::PrepareFontForSave(Manager.Font(), Settings);
  Manager.RunSaveTimeCommands(Settings);
  tsy::TMemoryStream out;
  Manager.Font().SaveToStream(out);
  benchmark::DoNotOptimize(out.Size());
}

void BM_EditorOpenSave(benchmark::State& State) {
  const std::string file = BenchFont();
  if (file.empty()) return State.SkipWithError("no font to measure");
  tsy::TRegistrySettings settings(std::make_shared<tsy::TMemorySettingsBackend>());
  for (auto _ : State) {
    tsy::TTrueTypeFontManager manager;
    tsy::LoadFontWithSettings(manager.Font(), file, settings);
    EditorSave(manager, settings);
  }
  State.SetLabel(file);
}
BENCHMARK(BM_EditorOpenSave)->Unit(benchmark::kMillisecond);

// A transformation that changes every glyph's left edge (Scale 150 % about
// the centre), then the editor's save.
void BM_Scale150AndSave(benchmark::State& State) {
  const std::string file = BenchFont();
  if (file.empty()) return State.SkipWithError("no font to measure");
  tsy::TRegistrySettings settings(std::make_shared<tsy::TMemorySettingsBackend>());
  tsy::TTransformProgram program;
  auto scale = std::make_unique<tsy::TTransformFeatureOutlineScale>();
  scale->Horizontal = scale->Vertical = 150;
  program.Add(std::move(scale));
  for (auto _ : State) {
    State.PauseTiming();
    tsy::TTrueTypeFontManager manager;
    tsy::LoadFontWithSettings(manager.Font(), file, settings);
    State.ResumeTiming();
    tsy::RunTransformation(manager, program, tsy::TransformRange(manager, false));
    tsy::FinishTransformation(manager);
    EditorSave(manager, settings);
  }
  State.SetLabel(file);
}
BENCHMARK(BM_Scale150AndSave)->Unit(benchmark::kMillisecond);

}  // namespace

// How fast a cancel is answered while the glyph report runs on one glyph of
// 16,000 small contours (what tracing a noisy scan makes): the report starts
// on a worker, the stop request is set once the tests are under way, and the
// time from the request to the worker's end is measured.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "fontfile/truetypefont.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "validation/reportbuilder.h"
#include "validation/stoprequest.h"

namespace {

std::unique_ptr<tsy::TOutlineSimple> NoisyGlyph(int Contours) {
  auto glyph = std::make_unique<tsy::TOutlineSimple>();
  for (int i = 0; i < Contours; ++i) {
    const double x = (i % 160) * 6, y = (i / 160) * 6;
    tsy::TContour c;
    for (auto [dx, dy] : {std::pair{0, 0}, {0, 4}, {4, 4}, {4, 0}}) c.AddPoint({x + dx, y + dy, true});
    glyph->Contours.push_back(c);
  }
  glyph->UpdateBounds();
  return glyph;
}

// Arg: milliseconds the tests run before the cancel.
void BM_CancelGlyphReport(benchmark::State& State) {
  tsy::TTrueTypeFont font;
  font.Outlines.SetOutline(0, NoisyGlyph(16000));
  tsy::TRegistrySettings settings(std::make_shared<tsy::TMemorySettingsBackend>());
  tsy::TProblemReportBuilder builder(&font, &settings);
  bool finishedFirst = false;
  for (auto _ : State) {
    std::atomic<bool> stop{false};
    builder.StopRequest = &stop;
    bool stopped = false;
    std::thread worker([&] {
      tsy::TRecurReportList root;
      try {
        builder.AddGlyphReport(0, root);
      } catch (const tsy::EValidationStopped&) {
        stopped = true;
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(State.range(0)));
    const auto asked = std::chrono::steady_clock::now();
    stop = true;
    worker.join();
    const auto answered = std::chrono::steady_clock::now();
    finishedFirst = finishedFirst || !stopped;
    State.SetIterationTime(std::chrono::duration<double>(answered - asked).count());
  }
  // A run that ended before the request measured nothing about the cancel.
  if (finishedFirst) State.SkipWithError("the report ended before the cancel");
}
BENCHMARK(BM_CancelGlyphReport)->Arg(50)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// Painting the font overview of a font with 65,535 glyphs: one screenful of
// cells (900 x 650 window) drawn from scratch, the same screenful again
// (pictures copied from the cache), and a jump to another place in the font.
// The font is Droid Sans Fallback's outlines repeated up to 65,535 glyphs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <memory>

#include "benchsupport.h"
#include "document/fontmanager.h"
#include "glyphgrid/glyphgrid.h"
#include "outline/outline.h"
#include "shell/fontoverviewform.h"

namespace {

const char* const kSource = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
constexpr int kGlyphs = 65535;

struct TOverview {
  std::unique_ptr<tsy::TFontOverviewForm> Form;
  QImage Target{900, 650, QImage::Format_RGB32};

  TOverview() {
    tsybench::Application();
    auto manager = std::make_unique<tsy::TTrueTypeFontManager>();
    tsy::TTrueTypeFont& font = manager->Font();
    font.LoadFromFile(kSource);
    tsybench::RepeatOutlines(font, size_t(kGlyphs));
    manager->SetFileName(kSource);
    Form = std::make_unique<tsy::TFontOverviewForm>(std::move(manager));
    Form->resize(900, 650);
    Form->show();
    QCoreApplication::processEvents();
  }
  int Paint() {
    Form->Grid()->viewport()->render(&Target);
    return Form->Grid()->LastPaintedCells();
  }
};

TOverview& Overview() {
  static TOverview* overview = new TOverview;  // lives as long as the application
  return *overview;
}

void BM_OverviewFirstPaint(benchmark::State& State) {
  TOverview& o = Overview();
  int row = 0;
  for (auto _ : State) {
    // A place never painted before: every picture is drawn.
    State.PauseTiming();
    row = (row + 7) % (o.Form->Grid()->Rows() - 20);
    o.Form->Grid()->verticalScrollBar()->setValue(row * o.Form->Grid()->CellHeight());
    State.ResumeTiming();
    benchmark::DoNotOptimize(o.Paint());
  }
  State.counters["cells"] = o.Form->Grid()->LastPaintedCells();
  State.counters["glyphs"] = int(o.Form->Manager().Font().GlyphCount());
}
BENCHMARK(BM_OverviewFirstPaint)->Unit(benchmark::kMillisecond);

void BM_OverviewRepaint(benchmark::State& State) {
  TOverview& o = Overview();
  o.Form->Grid()->verticalScrollBar()->setValue(o.Form->Grid()->verticalScrollBar()->maximum() / 2);
  o.Paint();
  for (auto _ : State) benchmark::DoNotOptimize(o.Paint());
  State.counters["cells"] = o.Form->Grid()->LastPaintedCells();
}
BENCHMARK(BM_OverviewRepaint)->Unit(benchmark::kMillisecond);

void BM_OverviewFontChangedRepaint(benchmark::State& State) {
  // After a change notification the per-glyph data (captions, types) of all
  // 65,535 glyphs is computed again, and each visible picture is checked.
  TOverview& o = Overview();
  o.Paint();
  for (auto _ : State) {
    o.Form->Manager().Changed();
    benchmark::DoNotOptimize(o.Paint());
  }
}
BENCHMARK(BM_OverviewFontChangedRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

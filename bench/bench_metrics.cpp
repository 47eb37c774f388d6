// The Metrics window: opening it on a font of 65,535 glyphs (Droid Sans
// Fallback's outlines repeated, as the overview benchmark builds it) with
// a line of ten CJK characters, target under 0.3 s in a release build; and
// one Alt+Right on a glyph of a 60-character DejaVu Sans line (the undo
// level, the re-shaping and the new picture), which must keep up with the
// keyboard's repeat rate (30 a second: well under 33 ms), likewise one
// Right on a GPOS kerning pair.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <filesystem>
#include <memory>

#include "benchsupport.h"
#include "document/fontmanager.h"
#include "outline/outline.h"
#include "shell/fontoverviewform.h"
#include "tools/metricsform.h"

namespace {

const char* const kCjk = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::unique_ptr<tsy::TFontOverviewForm> Overview(const char* File, int Glyphs) {
  tsybench::Application();
  auto manager = std::make_unique<tsy::TTrueTypeFontManager>();
  tsy::TTrueTypeFont& font = manager->Font();
  font.LoadFromFile(File);
  tsybench::RepeatOutlines(font, size_t(std::max(Glyphs, 0)));
  manager->SetFileName(File);
  return std::make_unique<tsy::TFontOverviewForm>(std::move(manager));
}

void BM_MetricsWindowOpen65535(benchmark::State& State) {
  if (!std::filesystem::exists(kCjk)) return State.SkipWithError(kCjk);
  static auto overview = Overview(kCjk, 65535);
  const QString text = QString::fromUtf8("永和九年岁在癸丑暮春");
  for (auto _ : State) {
    auto form = std::make_unique<tsy::TMetricsForm>(*overview, text);
    form->show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(form->Line().Glyphs.size());
    State.PauseTiming();
    form.reset();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_MetricsWindowOpen65535)->Unit(benchmark::kMillisecond)->Iterations(5);

// One key on the line of a window that is on screen, the picture drawn.
void Step(benchmark::State& State, bool Pair) {
  if (!std::filesystem::exists(kDejaVu)) return State.SkipWithError(kDejaVu);
  static auto overview = Overview(kDejaVu, 0);
  tsy::TMetricsForm form(*overview, QStringLiteral("AVATAR Wave To be, or not to be: that is the question. ffi f"));
  form.resize(900, 300);
  form.show();
  QCoreApplication::processEvents();
  const QPoint at = Pair ? form.PairPoint(0) : form.GlyphPoint(0);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), form.LineView()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.LineView(), &press);
  int i = 0;
  for (auto _ : State) {
    const Qt::Key key = (++i & 1) ? Qt::Key_Right : Qt::Key_Left;
    QKeyEvent press(QEvent::KeyPress, key, Pair ? Qt::NoModifier : Qt::AltModifier);
    QApplication::sendEvent(form.LineView(), &press);
    form.LineView()->repaint();
  }
  State.counters["levels"] = double(overview->Manager().History().UndoList().size());
}
void BM_MetricsKeyOnGlyph(benchmark::State& State) { Step(State, false); }
void BM_MetricsKeyOnGposPair(benchmark::State& State) { Step(State, true); }
BENCHMARK(BM_MetricsKeyOnGlyph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MetricsKeyOnGposPair)->Unit(benchmark::kMillisecond);

}  // namespace

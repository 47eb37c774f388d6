// The wizards' glyph picker on Droid Sans Fallback (49,382 glyphs): ">>"
// (every glyph moved into "Selected" and selected there) and "<<" back, each
// followed by a paint of both lists as the user would see them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "benchsupport.h"
#include "controls/glyphlist.h"
#include "document/openfont.h"
#include "fontfile/truetypefont.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "widgets/glyphpicker.h"

namespace {

const char* const kDroid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

struct TPicker {
  tsy::TTrueTypeFont Font;
  std::unique_ptr<tsy::TGlyphPicker> Picker;
  TPicker() {
    tsybench::Application();
    tsy::TRegistrySettings settings(std::make_shared<tsy::TMemorySettingsBackend>());
    tsy::LoadFontWithSettings(Font, kDroid, settings);
    Picker = std::make_unique<tsy::TGlyphPicker>(&Font);
    Picker->resize(600, 400);
    Picker->show();
  }
};

TPicker& Shared() {
  static TPicker* picker = new TPicker;  // lives as long as the application
  return *picker;
}

void PaintBoth(tsy::TGlyphPicker& P) {
  for (QWidget* w : {static_cast<QWidget*>(P.AvailableList()), static_cast<QWidget*>(P.SelectedList())}) {
    QImage image(w->size(), QImage::Format_RGB32);
    w->render(&image);
    benchmark::DoNotOptimize(image.bits());
  }
}

void BM_GlyphPickerAddAll(benchmark::State& State) {
  TPicker& p = Shared();
  for (auto _ : State) {
    State.PauseTiming();
    p.Picker->Reset();
    State.ResumeTiming();
    p.Picker->AddAll();
    PaintBoth(*p.Picker);
  }
  State.counters["glyphs"] = double(p.Picker->Selected().size());
}
BENCHMARK(BM_GlyphPickerAddAll)->Unit(benchmark::kMillisecond);

void BM_GlyphPickerRemoveAll(benchmark::State& State) {
  TPicker& p = Shared();
  for (auto _ : State) {
    State.PauseTiming();
    p.Picker->Reset();
    p.Picker->AddAll();
    State.ResumeTiming();
    p.Picker->RemoveAll();
    PaintBoth(*p.Picker);
  }
}
BENCHMARK(BM_GlyphPickerRemoveAll)->Unit(benchmark::kMillisecond);

}  // namespace

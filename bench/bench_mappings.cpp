// The character mapping dialog on Droid Sans Fallback (28,596 BMP and 28,601
// UCS-4 mappings): the UCS-4 copy, the glyph-to-codes index, painting a
// screenful of the glyph list, and generating names for every glyph.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <memory>

#include "controls/glyphlist.h"
#include "dialogs/charactermappingform.h"
#include "controls/platformlist.h"
#include "document/charactermappings.h"
#include "document/postscriptnames.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/glyphnames.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"
#include "settings/platforminformation.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"

namespace {

const char* const kDroid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "tsy_bench";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  new QApplication(argc, argv);  // kept to the end of the process, as Qt wants
}

tsy::TTrueTypeFont& Droid() {
  static tsy::TTrueTypeFont* font = [] {
    auto* f = new tsy::TTrueTypeFont;
    f->LoadFromFile(kDroid);
    return f;
  }();
  return *font;
}

void BM_Ucs4Copy(benchmark::State& State) {
  tsy::TTableCmap cmap;
  cmap.Assign(*Droid().Cmap());
  tsy::TCharacterMappingEditor editor(cmap);
  for (auto _ : State) {
    editor.CopyToUcs4();
    benchmark::DoNotOptimize(cmap.FindSubTable(3, 10)->GlyphOf(0x4E00));
  }
  State.counters["mappings"] = double(cmap.FindSubTable(3, 10)->Mappings.Count());
}
BENCHMARK(BM_Ucs4Copy)->Unit(benchmark::kMillisecond);

// The first row painted after an edit rebuilds the glyph-to-codes index.
void BM_GlyphCodesIndex(benchmark::State& State) {
  tsy::TTableCmap cmap;
  cmap.Assign(*Droid().Cmap());
  tsy::TCharacterMappingEditor editor(cmap);
  editor.SelectSubtable(3, 1);
  for (auto _ : State) {
    editor.Delete(1, 0xFFFFF);  // no such mapping: only the index goes
    benchmark::DoNotOptimize(editor.CodesOfGlyph(1000).size());
  }
}
BENCHMARK(BM_GlyphCodesIndex)->Unit(benchmark::kMillisecond);

void BM_MappingGlyphListPaint(benchmark::State& State) {
  EnsureApplication();
  tsy::TTableCmap cmap;
  cmap.Assign(*Droid().Cmap());
  tsy::TPlatformInformation info;
  tsy::TRegistrySettings settings(std::make_shared<tsy::TMemorySettingsBackend>());
  tsy::TCharacterToGlyphIndexMappingForm form(cmap, Droid(), info, settings);
  form.resize(1000, 700);
  form.show();
  form.Platforms()->SelectEntry({3, 1});
  QCoreApplication::processEvents();
  QImage target(form.Glyphs()->viewport()->size(), QImage::Format_RGB32);
  QScrollBar* bar = form.Glyphs()->verticalScrollBar();
  int step = 0;
  for (auto _ : State) {
    State.PauseTiming();
    step = (step + 997) % std::max(1, bar->maximum());
    bar->setValue(step);
    State.ResumeTiming();
    form.Glyphs()->viewport()->render(&target);
  }
}
BENCHMARK(BM_MappingGlyphListPaint)->Unit(benchmark::kMillisecond);

void BM_GenerateNames(benchmark::State& State) {
  tsy::TTablePost post;
  post.numberOfGlyphs = uint16_t(Droid().GlyphCount());
  post.SetHasGlyphNames(true);
  for (auto _ : State) tsy::GenerateNames(Droid().Cmap(), post, tsy::TAdobeGlyphNames::Instance());
  State.counters["custom"] = double(tsy::CountCustomGlyphNames(post));
}
BENCHMARK(BM_GenerateNames)->Unit(benchmark::kMillisecond);

}  // namespace

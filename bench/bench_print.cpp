// Printing DejaVu Sans (6,253 glyphs) as the glyph grid to a PDF in memory
// at 600 dpi: layout, captions and every outline as a vector path. Beside
// it bench/peers_print.sh times tsytool print and FontForge on the file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include "fontfile/truetypefont.h"
#include "printing/glyphgridprint.h"
#include "printing/pdfexport.h"

namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void EnsureApp() {
  static int argc = 1;
  static char name[] = "tsy_bench";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: Qt's clean-up after main() would crash.
  new QApplication(argc, argv);
}

void BM_PrintGlyphGridPdf(benchmark::State& State) {
  EnsureApp();
  tsy::TTrueTypeFont Font;
  Font.LoadFromFile(kFont);
  tsy::TGridPrintJob Job;
  Job.Font = &Font;
  Job.FileName = QString::fromLatin1(kFont);
  for (size_t G = 0; G < Font.GlyphCount(); ++G) Job.Glyphs.push_back(int(G));
  qint64 Bytes = 0;
  int Pages = 0;
  for (auto _ : State) {
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    QPdfWriter Writer(&Buffer);
    Writer.setResolution(int(State.range(0)));
    Writer.setPageLayout(tsy::DefaultPrintPageLayout());
    QPainter Painter(&Writer);
    tsy::PaintGlyphGrid(Writer, Painter, Job);
    Pages = tsy::GlyphGridPageCount(Writer, Job);
    Painter.end();
    Bytes = Buffer.size();
  }
  State.counters["pages"] = Pages;
  State.counters["pdf_bytes"] = double(Bytes);
}
BENCHMARK(BM_PrintGlyphGridPdf)->Arg(72)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace

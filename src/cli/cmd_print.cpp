// tsytool print FONT OUT.pdf [--what glyphs|properties|kerning] [--selected LIST]
//   [--glyph GID [--bearings] [--grid] [--points] [--fill]] [--dpi N]
// The editor's printing, written to a PDF: the glyph grid (all glyphs or
// LIST), a text listing, or one glyph's page. The PDF replaces OUT only
// when it is complete.
#include <QGuiApplication>
#include <QStringList>
#include <cstdlib>
#include <memory>

#include "cli/commands.h"
#include "document/glyphoverview.h"
#include "document/openfont.h"
#include "fontfile/truetypefont.h"
#include "printing/glyphgridprint.h"
#include "printing/glyphpageprint.h"
#include "printing/pdfexport.h"
#include "printing/printlayout.h"
#include "printing/textlisting.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"

namespace tsytool {
namespace {

// Text needs a GUI application for its fonts; without a display the
// offscreen platform serves. It lives while the command runs, so Qt cleans
// up before the program's own statics go.
std::unique_ptr<QGuiApplication> MakeGuiApplication() {
  if (QGuiApplication::instance()) return nullptr;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "tsytool";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

int ParseNumber(const std::string& Text, const std::string& Option, int Min, int Max) {
  try {
    size_t used = 0;
    const long value = std::stol(Text, &used);
    if (used == Text.size() && value >= Min && value <= Max) return int(value);
  } catch (const std::exception&) {
  }
  throw UsageError(Option + " needs a whole number from " + std::to_string(Min) + " to " + std::to_string(Max));
}

}  // namespace

int RunPrint(const std::vector<std::string>& Args) {
  if (Args.size() < 2) throw UsageError("print needs FONT and OUT.pdf");
  const std::string fontFile = Args[0], out = Args[1];
  std::string what = "glyphs", selected;
  int glyph = -1, dpi = 600;
  tsy::TGlyphPrintJob glyphJob;
  for (size_t i = 2; i < Args.size(); ++i) {
    const std::string& a = Args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= Args.size()) throw UsageError(a + " needs a value");
      return Args[++i];
    };
    if (a == "--what") {
      what = value();
      if (what != "glyphs" && what != "properties" && what != "kerning")
        throw UsageError("--what is glyphs, properties or kerning");
    } else if (a == "--selected") {
      selected = value();
    } else if (a == "--glyph") {
      glyph = ParseNumber(value(), "--glyph", 0, 65535);
    } else if (a == "--dpi") {
      dpi = ParseNumber(value(), "--dpi", 72, 4800);
    } else if (a == "--bearings") {
      glyphJob.Bearings = true;
    } else if (a == "--grid") {
      glyphJob.Grid = true;
    } else if (a == "--points") {
      glyphJob.Points = true;
    } else if (a == "--fill") {
      glyphJob.Fill = true;
    } else {
      throw UsageError("unknown print option " + a);
    }
  }
  if (glyph < 0 && (glyphJob.Bearings || glyphJob.Grid || glyphJob.Points || glyphJob.Fill))
    throw UsageError("--bearings, --grid, --points and --fill go with --glyph");

  tsy::TRegistrySettings settings(std::make_shared<tsy::TMemorySettingsBackend>());
  tsy::TTrueTypeFont font;
  AttachProgress(font);
  try {
    tsy::LoadFontWithSettings(font, fontFile, settings);
  } catch (const std::exception& e) {
    return Fail(fontFile, e.what());
  }
  if (glyph >= 0 && size_t(glyph) >= font.GlyphCount())
    return Fail(fontFile, "the font has no glyph " + std::to_string(glyph));
  const std::unique_ptr<QGuiApplication> app = MakeGuiApplication();

  const QString name = QString::fromStdString(fontFile);
  QString title;
  tsy::TPagePainter paint;
  tsy::TGridPrintJob gridJob;
  if (glyph >= 0) {
    glyphJob.Font = &font;
    glyphJob.FileName = name;
    glyphJob.Glyph = glyph;
    title = QString::fromStdString(tsy::GlyphJobTitle(fontFile, false));
    paint = [&](QPagedPaintDevice& d, QPainter& p) {
      tsy::PaintGlyphPage(d, p, glyphJob);
      return true;
    };
  } else if (what == "glyphs") {
    gridJob.Font = &font;
    gridJob.FileName = name;
    if (!selected.empty()) {
      const std::vector<bool> flags = ParseIndexList(selected, "--selected", "glyph");
      for (size_t g = 0; g < flags.size(); ++g) {
        if (!flags[g]) continue;
        if (g >= font.GlyphCount()) return Fail(fontFile, "the font has no glyph " + std::to_string(g));
        gridJob.Glyphs.push_back(int(g));
      }
      gridJob.Selection = true;
    } else {
      for (size_t g = 0; g < font.GlyphCount(); ++g) gridJob.Glyphs.push_back(int(g));
    }
    title = QString::fromStdString(tsy::GridJobTitle(fontFile));
    paint = [&](QPagedPaintDevice& d, QPainter& p) { return tsy::PaintGlyphGrid(d, p, gridJob); };
  } else {
    // Nothing to list is not a blank page: the command fails and writes nothing.
    if (what == "kerning" && !font.Kern()) return Fail(fontFile, "the font has no kern table; nothing to print");
    // The listing's values are brought up to date on this font, which is
    // the tool's own copy.
    const std::vector<std::string> lines = what == "properties" ? tsy::PropertiesListing(font) : tsy::KerningListing(font);
    QStringList text;
    for (const std::string& line : lines) text << QString::fromStdString(line);
    title = QString(what == "properties" ? "Font Properties - %1" : "Font Kerning - %1").arg(name);
    paint = [text](QPagedPaintDevice& d, QPainter& p) { return tsy::PaintTextListing(d, p, text); };
  }
  QString error;
  if (tsy::ExportPdf(QString::fromStdString(out), dpi, tsy::DefaultPrintPageLayout(), title, paint, &error) !=
      tsy::TPdfExportResult::Written)
    return Fail(out, error.isEmpty() ? "the PDF was not written" : error.toStdString());
  return 0;
}

}  // namespace tsytool

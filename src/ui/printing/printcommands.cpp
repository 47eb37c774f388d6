/*
 * Runs the print commands: PrintFont and PrintGlyph show their form, turn its answers into a job
 * and send it to the printer, a PDF or a preview. A target is a callable that opens the device,
 * runs a page painter and reports whether every page was done; a failed export or printer start
 * becomes an exception. Listings and the glyph page paint on the main thread through RunSimpleJob,
 * while the glyph grid goes to a progress window with a worker. Every dialog passes through the
 * replaceable hooks, and one static printer keeps the page setup for the session.
 */
#include "printing/printcommands.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "application/fontwindow.h"
#include "document/fontmanager.h"
#include "fontfile/stream.h"
#include "fontfile/truetypefont.h"
#include "glyphedit/glypheditform.h"
#include "glyphgrid/glyphgrid.h"
#include "outline/outline.h"
#include "printing/glyphgridprint.h"
#include "printing/glyphpageprint.h"
#include "printing/pdfexport.h"
#include "printing/printforms.h"
#include "printing/printlayout.h"
#include "printing/textlisting.h"

namespace tsy::printing {
namespace {

// One hook set for the program, created on first use; SetHooks swaps it whole.
THooks& Hooks() {
  static THooks H;
  return H;
}

// Returns the dialog's result code, so callers compare it with QDialog::Accepted whether a hook or
// exec() answered.
int RunDialog(QDialog& D) { return Hooks().RunDialog ? Hooks().RunDialog(D) : D.exec(); }

bool ChoosePrinter(QPrinter& Printer, QWidget* Parent) {
  QPrintDialog Dialog(&Printer, Parent);
  return RunDialog(Dialog) == QDialog::Accepted;
}

QString ChoosePdf(QWidget* Parent, const QString& Suggested) {
  if (Hooks().ChoosePdf) return Hooks().ChoosePdf(Parent, Suggested);
  return QFileDialog::getSaveFileName(Parent, QStringLiteral("Export as PDF"), Suggested,
                                      QStringLiteral("PDF files (*.pdf)"));
}

void ShowError(QWidget* Parent, const QString& Text) {
  if (Hooks().ShowError) return Hooks().ShowError(Parent, Text);
  QMessageBox::critical(Parent, QStringLiteral("Error"), Text);
}

// One printer for the session, so "&Setup..." choices hold for later jobs.
QPrinter& SessionPrinter() {
  // Function-local statics: the printer is built on the first call and the default layout is
  // applied only then, so a layout chosen in Setup is never reset by later calls.
  static QPrinter Printer(QPrinter::HighResolution);
  static bool Ready = false;
  if (!Ready) {
    Printer.setPageLayout(DefaultPrintPageLayout());
    Ready = true;
  }
  return Printer;
}

void Setup(QWidget* Parent) {
  QPageSetupDialog Dialog(&SessionPrinter(), Parent);
  RunDialog(Dialog);
}

// Same folder and name as the font with the last suffix replaced: /fonts/My.Font.ttf gives
// /fonts/My.Font.pdf.
QString SuggestedPdf(const std::string& FontFile) {
  QFileInfo Info(QString::fromStdString(FontFile));
  return Info.absolutePath() + QLatin1Char('/') + Info.completeBaseName() + QStringLiteral(".pdf");
}

// The printer as a target; a PDF chosen in the print dialog is written
// through a temporary file like an export.
TPrintTarget PrinterTarget(QPrinter& Printer, const QString& Title) {
  // Only a PDF format with a file name goes the export way; otherwise the real printer is used.
  if (Printer.outputFormat() == QPrinter::PdfFormat && !Printer.outputFileName().isEmpty()) {
    const QString File = Printer.outputFileName();
    const int Dpi = Printer.resolution();
    const QPageLayout Layout = Printer.pageLayout();
    return [File, Dpi, Layout, Title](const TPagePainter& Paint) {
      QString Error;
      const TPdfExportResult R = ExportPdf(File, Dpi, Layout, Title, Paint, &Error);
      // A failed export becomes an exception carrying the writer's error text; Cancelled returns
      // false.
      if (R == TPdfExportResult::Failed) throw std::runtime_error(Error.toStdString());
      return R == TPdfExportResult::Written;
    };
  }
  Printer.setDocName(Title);
  // The printer is captured by reference, which holds because SessionPrinter's static outlives
  // every job.
  return [&Printer](const TPagePainter& Paint) {
    QPainter Painter;
    if (!Painter.begin(&Printer)) throw std::runtime_error("The printer could not start the job.");
    const bool Done = Paint(Printer, Painter);
    if (!Done) Printer.abort();
    Painter.end();
    return Done;
  };
}

TPrintTarget PdfTarget(const QString& File, const QString& Title) {
  // The page layout comes from the session printer, but the resolution is always the layout
  // space's kPrintLayoutDpi, not the printer's.
  const QPageLayout Layout = SessionPrinter().pageLayout();
  return [File, Layout, Title](const TPagePainter& Paint) {
    QString Error;
    const TPdfExportResult R = ExportPdf(File, kPrintLayoutDpi, Layout, Title, Paint, &Error);
    if (R == TPdfExportResult::Failed) throw std::runtime_error(Error.toStdString());
    return R == TPdfExportResult::Written;
  };
}

// Runs a one-pass job (listing, glyph page) on the main thread to the chosen
// output.
void RunSimpleJob(TPrintOutput Output, const QString& Title, const std::string& FontFile, const TPagePainter& Paint,
                  QWidget* Parent) {
  try {
    // Preview paints through the session printer whenever the dialog asks, possibly several times;
    // the painter's result is ignored there.
    if (Output == TPrintOutput::Preview) {
      QPrintPreviewDialog Preview(&SessionPrinter(), Parent);
      Preview.setWindowTitle(Title);
      QObject::connect(&Preview, &QPrintPreviewDialog::paintRequested, &Preview, [&Paint](QPrinter* P) {
        QPainter Painter(P);
        Paint(*P, Painter);
      });
      RunDialog(Preview);
      return;
    }
    TPrintTarget Target;
    if (Output == TPrintOutput::Pdf) {
      const QString File = ChoosePdf(Parent, SuggestedPdf(FontFile));
      // An empty name means the file dialog was cancelled: nothing is painted.
      if (File.isEmpty()) return;
      Target = PdfTarget(File, Title);
    } else {
      if (!ChoosePrinter(SessionPrinter(), Parent)) return;
      Target = PrinterTarget(SessionPrinter(), Title);
    }
    // The target paints synchronously here; its exceptions fall to the catch below and reach
    // ShowError.
    Target(Paint);
  } catch (const std::exception& E) {
    ShowError(Parent, QString::fromStdString(E.what()));
  }
}

}  // namespace

THooks SetHooks(THooks New) {
  // Copies the current hooks before replacing them, so a caller can restore them later with the
  // returned value.
  THooks Old = Hooks();
  Hooks() = std::move(New);
  return Old;
}

void PrintFont(TFontWindow& Overview, QWidget* Parent) {
  TTrueTypeFontManager& Manager = Overview.Manager();
  const std::vector<int32_t>& Selection = Manager.SelectedGlyphs().Glyphs();
  TPrintFontForm Form(!Selection.empty(), Parent);
  Form.OnSetup = [Parent] { Setup(Parent); };
  if (RunDialog(Form) != QDialog::Accepted) return;
  const std::string FileName = Manager.FileName();
  const std::string ShortName = std::filesystem::path(FileName).filename().string();

  // Properties and kerning are plain text listings; only glyphs go to the threaded grid printer
  // below.
  if (Form.What() != TPrintFontForm::pwGlyphs) {
    QStringList Lines;
    QString Title;
    if (Form.What() == TPrintFontForm::pwProperties) {
      // The values as Font Information shows them: the font written as a
      // save writes it (which brings its summary values up to date, as
      // Font Information does) and the listing read from a copy of those
      // bytes, so the printed values are the ones the file would get.
      TTrueTypeFont Copy;
      try {
        TMemoryStream Bytes;
        TTrueTypeFont& Font = Manager.Font();
        Font.SaveToStream(Bytes);
        // Rewinds the written bytes so the copy reads them from the start.
        Bytes.Seek(0);
        Copy.LoadFromStream(Bytes);
      } catch (const std::exception& E) {
        ShowError(Parent, QString::fromStdString(E.what()));
        return;
      }
      for (const std::string& L : PropertiesListing(Copy)) Lines << QString::fromStdString(L);
      Title = QStringLiteral("Font Properties - %1").arg(QString::fromStdString(ShortName));
    } else {
      // No kern table: nothing to print.
      if (!Manager.Font().Kern()) return;
      for (const std::string& L : KerningListing(Manager.Font())) Lines << QString::fromStdString(L);
      Title = QStringLiteral("Font Kerning - %1").arg(QString::fromStdString(ShortName));
    }
    RunSimpleJob(Form.Output(), Title, FileName,
                 [Lines](QPagedPaintDevice& D, QPainter& P) { return PaintTextListing(D, P, Lines); }, Parent);
    return;
  }

  TGridPrintJob Job;
  Job.Font = &Manager.Font();
  Job.FileName = QString::fromStdString(FileName);
  // The job takes the overview's selected indices as they are listed.
  if (Form.SelectedOnly()) {
    Job.Glyphs.assign(Selection.begin(), Selection.end());
    Job.Selection = true;
  } else {
    for (size_t G = 0; G < Manager.Font().GlyphCount(); ++G) Job.Glyphs.push_back(int(G));
  }
  const TGlyphCellOptions& Options = Overview.Grid()->Options();
  Job.ShowCaption = Options.ShowCaption;
  Job.UseColor = Options.UseColor;
  Job.CaptionType = Options.CaptionType;
  Job.Hexadecimal = Options.Hexadecimal;
  const QString Title = QString::fromStdString(GridJobTitle(FileName));

  // Preview stays on the main thread; Job is captured by reference, which holds because
  // RunSimpleJob returns before this function does.
  if (Form.Output() == TPrintOutput::Preview) {
    RunSimpleJob(TPrintOutput::Preview, Title, FileName,
                 [&Job](QPagedPaintDevice& D, QPainter& P) { return PaintGlyphGrid(D, P, Job); }, Parent);
    return;
  }
  TPrintTarget Target;
  if (Form.Output() == TPrintOutput::Pdf) {
    const QString File = ChoosePdf(Parent, SuggestedPdf(FileName));
    if (File.isEmpty()) return;
    Target = PdfTarget(File, Title);
  } else {
    if (!ChoosePrinter(SessionPrinter(), Parent)) return;
    Target = PrinterTarget(SessionPrinter(), Title);
  }
  // Job and target are moved into the progress window, whose worker paints and is handed the
  // cancel request.
  TPrintAbortForm Progress(std::move(Job), std::move(Target), Parent);
  RunDialog(Progress);
  // Errors are collected by the window and shown here only after it has closed.
  if (!Progress.ErrorText().isEmpty()) ShowError(Parent, Progress.ErrorText());
}

void PrintGlyph(TGlyphEditForm& Editor, QWidget* Parent) {
  TTrueTypeFontManager& Manager = Editor.Manager();
  const int Glyph = Editor.Glyph();
  const TTrueTypeFont& Font = Manager.Font();
  if (Glyph < 0 || size_t(Glyph) >= Font.GlyphCount()) return;
  const TOutlineBase& Outline = *Font.Outlines.Items(size_t(Glyph));
  std::vector<bool> Parts;
  // One flag per contour of a simple outline or per member of a composite, from the editors'
  // selection; any other outline gives no flags.
  if (auto* Simple = dynamic_cast<const TOutlineSimple*>(&Outline)) {
    for (size_t C = 0; C < Simple->Contours.size(); ++C)
      Parts.push_back(Manager.EditWindows().IsContourSelected(Glyph, int32_t(C)));
  } else if (auto* Composite = dynamic_cast<const TOutlineComposite*>(&Outline)) {
    for (size_t M = 0; M < Composite->Members.size(); ++M)
      Parts.push_back(Manager.EditWindows().IsMemberSelected(Glyph, int32_t(M)));
  }
  const bool HasSelection = std::find(Parts.begin(), Parts.end(), true) != Parts.end();
  TPrintGlyphForm Form(HasSelection, Parent);
  Form.OnSetup = [Parent] { Setup(Parent); };
  if (RunDialog(Form) != QDialog::Accepted) return;
  TGlyphPrintJob Job;
  Job.Font = &Font;
  Job.FileName = QString::fromStdString(Manager.FileName());
  Job.Glyph = Glyph;
  // Without Selected only, SelectedParts stays empty, which the job reads as all parts.
  if (Form.SelectedOnly()) Job.SelectedParts = Parts;
  Job.Bearings = Form.Bearings();
  Job.Grid = Form.Grid();
  Job.Points = Form.Points();
  Job.Fill = Form.Fill();
  const QString Title = QString::fromStdString(GlyphJobTitle(Manager.FileName(), Form.SelectedOnly()));
  // The glyph page has no stop point, so its painter always reports completion.
  RunSimpleJob(Form.Output(), Title, Manager.FileName(),
               [&Job](QPagedPaintDevice& D, QPainter& P) {
                 PaintGlyphPage(D, P, Job);
                 return true;
               },
               Parent);
}

}  // namespace tsy::printing

/*
 * Writes painted pages to a PDF through a QSaveFile, so the target file changes only when commit
 * runs after the painter has finished every page. ExportPdf sets up a QPdfWriter on that file,
 * runs the caller's painter once and maps the outcome to Written, Cancelled or Failed.
 */
#include "printing/pdfexport.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace tsy {

QPageLayout DefaultPrintPageLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

TPdfExportResult ExportPdf(const QString& FileName, int Dpi, const QPageLayout& Layout, const QString& Title,
                           const TPagePainter& Paint, QString* Error) {
  QSaveFile File(FileName);
  if (!File.open(QIODevice::WriteOnly)) {
    if (Error) *Error = File.errorString();
    return TPdfExportResult::Failed;
  }
  bool Finished = false;
  {
    // The writer and the painter live in this block, so both are destroyed before the file is
    // committed or cancelled.
    QPdfWriter Writer(&File);
    Writer.setResolution(Dpi);
    Writer.setPageLayout(Layout);
    Writer.setTitle(Title);
    Writer.setCreator(QStringLiteral("Tessary"));
    QPainter Painter;
    if (!Painter.begin(&Writer)) {
      File.cancelWriting();
      if (Error) *Error = QStringLiteral("Cannot start the PDF.");
      return TPdfExportResult::Failed;
    }
    Finished = Paint(Writer, Painter);
    Painter.end();
  }
  if (!Finished) {
    File.cancelWriting();
    return TPdfExportResult::Cancelled;
  }
  if (!File.commit()) {
    if (Error) *Error = File.errorString();
    return TPdfExportResult::Failed;
  }
  return TPdfExportResult::Written;
}

}  // namespace tsy

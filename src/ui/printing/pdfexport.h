#pragma once
// Writing printed pages to a PDF file. Qt empties its output file as soon as
// printing starts, so the pages go to a temporary file that replaces the
// target only when every page is done: a cancelled or failed export leaves
// an existing file as it was.
#include <QPageLayout>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace tsy {

// Paints the pages; returns false when the user cancelled.
using TPagePainter = std::function<bool(QPagedPaintDevice& Device, QPainter& Painter)>;

enum class TPdfExportResult { Written, Cancelled, Failed };

TPdfExportResult ExportPdf(const QString& FileName, int Dpi, const QPageLayout& Layout, const QString& Title,
                           const TPagePainter& Paint, QString* Error = nullptr);

// A4 portrait without margins: the layouts place everything themselves.
QPageLayout DefaultPrintPageLayout();

}  // namespace tsy

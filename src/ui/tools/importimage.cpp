#include "tools/importimage.h"

#include <QDialog>
#include <QFileInfo>
#include <exception>

#include "document/fontmanager.h"
#include "fontfile/truetypefont.h"
#include "image/traceimage.h"
#include "tools/generatingcontoursform.h"
#include "tools/importimageform.h"
#include "tracing/tracesettings.h"

namespace tsy {

namespace {
TImageImport::TRunner& Runner() {
  static TImageImport::TRunner r;
  return r;
}
TImageImport::TMessage& Error() {
  static TImageImport::TMessage e;
  return e;
}
TImageImport::TQuestion& Question() {
  static TImageImport::TQuestion q;
  return q;
}

// Traces Source behind the progress window and adds what comes back.
bool TraceAndAdd(TTrueTypeFontManager& Manager, int G, TTracePixels Source, const TTraceOptions& Options,
                 QWidget* Parent) {
  if (Source.Width <= 0 || Source.Height <= 0) return false;
  TGenerateContoursCancelForm progress(std::move(Source), Options, Parent);
  if (TImageImport::Run(progress) != QDialog::Accepted || progress.Contours().empty()) return false;
  try {
    Manager.ImportImageContours(G, progress.Contours());
  } catch (const std::exception& e) {
    TImageImport::ShowError(Parent, QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}
}  // namespace

TImageImport::TRunner TImageImport::SetRunner(TRunner R) { return std::exchange(Runner(), std::move(R)); }
TImageImport::TMessage TImageImport::SetError(TMessage E) { return std::exchange(Error(), std::move(E)); }
TImageImport::TQuestion TImageImport::SetQuestion(TQuestion Q) { return std::exchange(Question(), std::move(Q)); }

int TImageImport::Run(QDialog& Dialog) { return Runner() ? Runner()(Dialog) : Dialog.exec(); }

void TImageImport::ShowError(QWidget* Parent, const QString& Text) {
  if (Error())
    Error()(Parent, Text);
  else
    QMessageBox::critical(Parent, QStringLiteral("Error"), Text);
}

QMessageBox::StandardButton TImageImport::Ask(QWidget* Parent, const QString& Text) {
  if (Question()) return Question()(Parent, Text);
  return QMessageBox::question(Parent, QStringLiteral("Confirm"), Text,
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
}

bool TImageImport::CanImport(const TTrueTypeFontManager& Manager, int G) {
  if (G < 0 || size_t(G) >= Manager.Font().Outlines.Count()) return false;
  return Manager.Font().Outlines.Items(size_t(G))->GetKind() != okComposite;
}

QImage TImageImport::LoadPicture(QWidget* Parent, const QString& File, QString& ErrorText, int64_t LargePixels) {
  ErrorText.clear();
  const TImageProbe probe = ProbeImageFile(File);
  if (!probe.Readable) {
    ErrorText = QString::fromStdString(probe.Error);
    return {};
  }
  int64_t limit = 0;
  const int64_t pixels = int64_t(probe.Size.width()) * probe.Size.height();
  if (pixels > LargePixels) {
    // The size is known before a byte of the picture is decoded: a huge scan
    // would need gigabytes for the tracer's grids.
    const QString text =
        QStringLiteral("The image is %1 x %2 pixels (%3 megapixels). Tracing it at full size needs a lot of "
                       "memory and time.\n\nScale it down to about %4 megapixels?")
            .arg(probe.Size.width())
            .arg(probe.Size.height())
            .arg(double(pixels) / 1e6, 0, 'g', 3)
            .arg(double(LargePixels) / 1e6, 0, 'g', 3);
    const QMessageBox::StandardButton answer = Ask(Parent, text);
    if (answer == QMessageBox::Cancel) return {};
    if (answer == QMessageBox::Yes) limit = LargePixels;
  }
  std::string error;
  QImage image = ReadImageFile(File, limit, error);
  if (image.isNull()) ErrorText = error.empty() ? QStringLiteral("The picture cannot be read.") : QString::fromStdString(error);
  return image;
}

int TImageImport::SelectedImportGlyph(const TTrueTypeFontManager& Manager) {
  if (Manager.SelectedGlyphs().Count() != 1) return -1;
  const int g = Manager.SelectedGlyphs().Items(0);
  return CanImport(Manager, g) ? g : -1;
}

bool TImageImport::IntoSelectedGlyph(TTrueTypeFontManager& Manager, QWidget* Parent, TRegistrySettings& Settings) {
  const int g = SelectedImportGlyph(Manager);
  return g >= 0 && WithDialog(Manager, g, Parent, Settings);
}

bool TImageImport::WithDialog(TTrueTypeFontManager& Manager, int G, QWidget* Parent, TRegistrySettings& Settings) {
  if (!CanImport(Manager, G)) return false;
  TConvertBitmapToContoursForm dialog(Settings, Parent);
  if (Run(dialog) != QDialog::Accepted || !dialog.HasImage()) return false;
  const TTraceOptions options = dialog.Options();
  return TraceAndAdd(Manager, G, dialog.TakePixels(), options, Parent);
}

bool TImageImport::FromFile(TTrueTypeFontManager& Manager, int G, const QString& File, QWidget* Parent,
                            TRegistrySettings& Settings) {
  if (!CanImport(Manager, G)) return false;
  QString error;
  QImage image = LoadPicture(Parent, File, error);
  if (image.isNull()) {
    if (!error.isEmpty())
      ShowError(Parent, QStringLiteral("The file %1 is not a valid file for the import image feature. If you want "
                                       "to open a font file, drop it on any of the toolbars.")
                            .arg(File));
    return false;
  }
  // The picture goes before the tracing starts: a large one is not held
  // beside the tracer's grids.
  TTracePixels pixels = TracePixelsFromImage(image);
  image = QImage();
  return TraceAndAdd(Manager, G, std::move(pixels), StoredTraceOptions(Settings), Parent);
}

bool TImageImport::FromPicture(TTrueTypeFontManager& Manager, int G, const QImage& Picture, QWidget* Parent,
                               TRegistrySettings& Settings) {
  if (!CanImport(Manager, G) || Picture.isNull()) return false;
  return TraceAndAdd(Manager, G, TracePixelsFromImage(Picture), StoredTraceOptions(Settings), Parent);
}

}  // namespace tsy

#pragma once
// The three ways a picture becomes contours of a glyph: the Import Image
// dialog, an image file dropped on a glyph edit window and a picture pasted
// into one (the last two with the stored settings). Each traces on a worker
// behind the "Generating Contours" window and adds the result with the
// manager's "Import Image" command. Every dialog and message goes through a
// replaceable hook, so tests can answer them.
#include <QImage>
#include <QMessageBox>
#include <QString>
#include <cstdint>
#include <functional>

#include "image/traceimage.h"

class QDialog;
class QWidget;

namespace tsy {

class TRegistrySettings;
class TTrueTypeFontManager;

class TImageImport {
public:
  using TRunner = std::function<int(QDialog&)>;
  using TMessage = std::function<void(QWidget* Parent, const QString& Text)>;
  using TQuestion = std::function<QMessageBox::StandardButton(QWidget* Parent, const QString& Text)>;
  // Each returns the hook it replaces; an empty hook restores the default.
  static TRunner SetRunner(TRunner Runner);
  static TMessage SetError(TMessage Error);
  static TQuestion SetQuestion(TQuestion Question);

  static int Run(QDialog& Dialog);
  static void ShowError(QWidget* Parent, const QString& Text);
  static QMessageBox::StandardButton Ask(QWidget* Parent, const QString& Text);

  // Glyph G is simple or empty.
  static bool CanImport(const TTrueTypeFontManager& Manager, int G);
  // Reads a picture; a large one is offered scaled down first. A null image
  // when it cannot be read (Error says why) or the user cancelled (Error empty).
  // LargePixels is where the offer starts.
  static QImage LoadPicture(QWidget* Parent, const QString& File, QString& Error,
                            int64_t LargePixels = kLargeImagePixels);

  // The one selected glyph of the overview when it can take contours, else -1.
  static int SelectedImportGlyph(const TTrueTypeFontManager& Manager);

  // Each returns whether contours were added.
  static bool IntoSelectedGlyph(TTrueTypeFontManager& Manager, QWidget* Parent, TRegistrySettings& Settings);
  static bool WithDialog(TTrueTypeFontManager& Manager, int G, QWidget* Parent, TRegistrySettings& Settings);
  static bool FromFile(TTrueTypeFontManager& Manager, int G, const QString& File, QWidget* Parent,
                       TRegistrySettings& Settings);
  static bool FromPicture(TTrueTypeFontManager& Manager, int G, const QImage& Picture, QWidget* Parent,
                          TRegistrySettings& Settings);
};

}  // namespace tsy

#pragma once
// The frame's "&Print...": the font of the active overview (glyph grid or a
// listing) or the glyph of the active glyph editor, to the printer, a PDF or
// a preview.
#include <QString>
#include <functional>

class QDialog;
class QPrinter;
class QWidget;

namespace tsy {

class TFontWindow;
class TGlyphEditForm;

namespace printing {

// Every window this command opens goes through these, so tests answer them.
struct THooks {
  // The print forms, the print dialog, the page setup, the preview and the
  // progress window: each runs through this instead of its own exec().
  std::function<int(QDialog&)> RunDialog;
  std::function<QString(QWidget*, const QString&)> ChoosePdf;  // file name, or empty to cancel
  std::function<void(QWidget*, const QString&)> ShowError;
};
// Replaces the hooks; returns the old ones. Empty members keep the default.
THooks SetHooks(THooks Hooks);

void PrintFont(TFontWindow& Form, QWidget* Parent);
void PrintGlyph(TGlyphEditForm& Editor, QWidget* Parent);

}  // namespace printing
}  // namespace tsy

#pragma once
// The window of one open font, as the windows opened on that font see it:
// its document, the glyph grid it shows, moving the focus to a glyph, and a
// notification after every change of the font, its selection or its
// modified state. The frame's overview window is what stands behind it;
// tool windows, dialogs and printing know only this much of it, so they
// never depend on the frame.
#include <QWidget>

namespace tsy {

class TGlyphGrid;
class TTrueTypeFontManager;

class TFontWindow : public QWidget {
  Q_OBJECT
public:
  using QWidget::QWidget;

  virtual TTrueTypeFontManager& Manager() = 0;
  // The grid that shows the font's glyphs: its focus and the look of its cells.
  virtual TGlyphGrid* Grid() const = 0;
  // Scrolls to the glyph and makes it the only selected, focused glyph.
  virtual void FocusGlyph(int Glyph) = 0;

signals:
  // The font, its selection or its modified state changed.
  void stateChanged();
};

}  // namespace tsy

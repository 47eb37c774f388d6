#pragma once
// Typing into a glyph picker: the keys typed in quick succession make one
// text, and the text finds a glyph by name, character or U+XXXX. Shared by
// the glyph lists and the member chooser's grid.
#include <QApplication>
#include <QElapsedTimer>
#include <QString>

#include "document/typedglyph.h"

namespace tsy {

class TTypedGlyphSearch {
public:
  // Adds Text to what was typed (a pause longer than the desktop's key
  // interval starts anew); the glyph the whole text finds, or -1.
  int Type(const TTrueTypeFont& Font, const QString& Text) {
    if (!FSinceKey.isValid() || FSinceKey.elapsed() > QApplication::keyboardInputInterval()) FTyped.clear();
    FSinceKey.start();
    FTyped += Text;
    return GlyphOfTypedText(Font, FTyped.toStdString());
  }
  const QString& Typed() const { return FTyped; }

private:
  QString FTyped;
  QElapsedTimer FSinceKey;
};

}  // namespace tsy

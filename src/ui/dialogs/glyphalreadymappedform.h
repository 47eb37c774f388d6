#pragma once
// "Glyph Already Mapped": asks whether a character that is mapped to another
// glyph moves to the shown one, with a picture of that other glyph.
#include <QDialog>

class QLabel;
class QPushButton;

namespace tsy {

class TTrueTypeFont;

class TGlyphAlreadyMappedForm : public QDialog {
  Q_OBJECT
 public:
  TGlyphAlreadyMappedForm(const QString& Text, const TTrueTypeFont& Font, int Glyph, QWidget* Parent = nullptr);
  QLabel* Message() const { return FMessage; }
  QPushButton* YesButton() const { return FYes; }
  QPushButton* NoButton() const { return FNo; }
  QWidget* Picture() const { return FPicture; }

 private:
  QLabel* FMessage;
  QWidget* FPicture;
  QPushButton* FYes;
  QPushButton* FNo;
};

}  // namespace tsy

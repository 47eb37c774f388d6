#pragma once
// "Select Range": the glyphs to select in an overview, typed as indexes and
// ranges ("5, 9-12, 1000-48000"), read like the command line's glyph lists.
// A list with a bad part is refused with a message quoting it and the dialog
// stays open; nothing is clamped to the font.
#include <QDialog>
#include <cstdint>
#include <vector>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace tsy {

class TSelectRangeForm : public QDialog {
  Q_OBJECT
 public:
  // Current is the overview's selection (ascending), shown to start with.
  TSelectRangeForm(int GlyphCount, bool Hexadecimal, const std::vector<int32_t>& Current, QWidget* Parent = nullptr);

  // The glyphs of the accepted list, ascending.
  const std::vector<int32_t>& Glyphs() const { return FGlyphs; }
  // False when OK is pressed without the list being edited: nothing to change.
  bool Edited() const { return FEdited; }

  QLineEdit* Field() const { return FField; }
  QLabel* ErrorLabel() const { return FError; }
  QDialogButtonBox* Buttons() const { return FButtons; }

 private:
  void Accept();

  int FGlyphCount;
  bool FHexadecimal;
  bool FEdited = false;
  std::vector<int32_t> FGlyphs;
  QLineEdit* FField;
  QLabel* FError;
  QDialogButtonBox* FButtons;
};

}  // namespace tsy

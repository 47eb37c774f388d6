#pragma once
// "New Kerning Pair": a left and a right glyph picked from two lists of
// every glyph of the font, each with the picked glyph's name beneath.
#include <QDialog>

class QDialogButtonBox;
class QLabel;

namespace tsy {

class TGlyphListView;
class TTrueTypeFont;

class TKerningNewPairForm : public QDialog {
  Q_OBJECT
 public:
  TKerningNewPairForm(const TTrueTypeFont& Font, QWidget* Parent = nullptr);

  // Selects and shows Left and Right (out-of-range glyphs select line 0).
  void SelectPair(int Left, int Right);
  int LeftGlyph() const;
  int RightGlyph() const;

  TGlyphListView* LeftList() const { return FLeft; }
  TGlyphListView* RightList() const { return FRight; }
  QLabel* LeftName() const { return FLeftName; }
  QLabel* RightName() const { return FRightName; }
  QDialogButtonBox* Buttons() const { return FButtons; }

 private:
  void ShowNames();
  const TTrueTypeFont& FFont;
  TGlyphListView* FLeft;
  TGlyphListView* FRight;
  QLabel* FLeftName;
  QLabel* FRightName;
  QDialogButtonBox* FButtons;
};

}  // namespace tsy

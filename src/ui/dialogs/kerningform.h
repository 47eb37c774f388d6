#pragma once
// "Kerning": every pair of the working kern table, the selected pair set as
// text would set it, its value by number field or scroll bar, new pairs
// picked from two glyph lists, and the pairs written as a text file that
// the automatic kerning wizard imports. Only the working table changes; the
// command compares it with the font's table afterwards.
#include <QColor>
#include <QDialog>
#include <QString>
#include <functional>
#include <string>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;
class QScrollBar;
class QAction;

namespace tsy {

class TGlyphListModel;
class TGlyphListView;
class TKerningNewPairForm;
class TTableKern;
class TTrueTypeFont;
class TvnxExtendedSpinEdit;

// The questions and dialogs of the kerning windows; each replaceable for
// tests (a modal box in a test would wait forever).
struct TKerningPrompts {
  std::function<void(QWidget*, const QString&)> Inform;
  std::function<void(QWidget*, const QString&)> Error;
  // The file to save to, or empty when cancelled; Suggested is the name
  // offered ("kern_<font>.txt").
  std::function<QString(QWidget*, const QString& Suggested)> SaveFileName;
  std::function<int(TKerningNewPairForm&)> RunNewPair;
};
TKerningPrompts SetKerningPrompts(TKerningPrompts Prompts);

class TKerningForm : public QDialog {
  Q_OBJECT
 public:
  TKerningForm(TTableKern& Kern, const TTrueTypeFont& Font, const std::string& FontFileName, bool Hexadecimal,
               QWidget* Parent = nullptr);

  void FillPairs();
  void UpdateCaption();
  void ShowPairValue();
  void UpdateButtons();
  void DeleteSelectedPair();
  void ClearPairs();
  // Returns whether a file was written.
  bool SavePairsAsText(bool WithValues);
  void btnNewClick();
  // A value typed or moved to by the user for the selected pair; a value
  // outside -32768..32767 is refused and the pair keeps its value.
  void SetSelectedValue(int64_t Value);

  int SelectedPair() const;
  void SelectPair(int Row);
  // The preview's drawing, also used by its paint.
  void DrawPairPreview(QPainter& Painter, int Width, int Height) const;
  // The label text of a glyph: "Index %s %s".
  QString GlyphLabel(int Glyph) const;
  bool IsReadOnly() const { return FReadOnly; }
  QString SuggestedFileName() const { return FSuggested; }

  TGlyphListView* PairList() const { return FPairs; }
  QWidget* Preview() const { return FPreview; }
  TvnxExtendedSpinEdit* ValueField() const { return FValue; }
  QScrollBar* ValueBar() const { return FBar; }
  QComboBox* LeftColorBox() const { return FLeftColor; }
  QComboBox* RightColorBox() const { return FRightColor; }
  QPushButton* NewButton() const { return FNew; }
  QPushButton* DeleteButton() const { return FDelete; }
  QPushButton* ClearButton() const { return FClear; }
  QPushButton* SaveButton() const { return FSave; }
  QAction* DeleteAllAction() const { return FDeleteAll; }
  QAction* SaveToFileAction() const { return FSaveToFile; }
  QLabel* LeftLabel() const { return FLeftText; }
  QLabel* RightLabel() const { return FRightText; }
  // The notices: kern table kept as bytes, GPOS kerning; hidden when not due.
  QLabel* ReadOnlyNotice() const { return FReadOnlyNotice; }
  QLabel* GposNotice() const { return FGposNotice; }
  QDialogButtonBox* Buttons() const { return FButtons; }
  QColor LeftColor() const;
  QColor RightColor() const;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void PairClicked();
  void ValueFieldEdited();
  void ShowValue(int Value);
  void RefreshPairRow(int Row);

  TTableKern& FKern;
  const TTrueTypeFont& FFont;
  bool FHexadecimal;
  bool FReadOnly;
  QString FSuggested;
  TGlyphListModel* FPairModel;
  TGlyphListView* FPairs;
  QWidget* FPreview;
  TvnxExtendedSpinEdit* FValue;
  // The selected pair's value before the user began typing in the value
  // field: a number typed beyond the range puts the pair back to it.
  int FValueBeforeTyping = 0;
  QScrollBar* FBar;
  QComboBox* FLeftColor;
  QComboBox* FRightColor;
  QPushButton* FNew;
  QPushButton* FDelete;
  QPushButton* FClear;
  QPushButton* FSave;
  QAction* FDeleteAll;
  QAction* FSaveToFile;
  QLabel* FLeftText;
  QLabel* FRightText;
  QLabel* FReadOnlyNotice;
  QLabel* FGposNotice;
  QDialogButtonBox* FButtons;
};

}  // namespace tsy

#pragma once
// "Kerning": every pair of the working kern table (or, for a font whose
// GPOS kerns, of the kerning applications apply, chosen at the top), the selected pair set as
// text would set it, its value by number field or scroll bar, new pairs
// picked from two glyph lists, and the pairs written as a text file that
// the automatic kerning wizard imports. Only the working table changes; the
// command compares it with the font's table afterwards.
#include <QColor>
#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fontfile/tables/kern.h"
#include "kerning/gposkerning.h"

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
  // Without GposEdits, or for a font whose GPOS does not kern, only the kern
  // table is offered.
  TKerningForm(TTableKern& Kern, const TTrueTypeFont& Font, const std::string& FontFileName, bool Hexadecimal,
               QWidget* Parent = nullptr, bool OfferGpos = false);

  // The glyph New Pair's lists start at when no pair is selected (the
  // overview's selection); -1 for the first glyph.
  void SetStartGlyph(int Glyph) { FStartGlyph = Glyph; }
  // Whether the list shows GPOS's kerning rather than the kern table.
  bool GposMode() const;
  void SetGposMode(bool Gpos);
  // The pairs set or deleted in GPOS, each only where it differs from the
  // font's; empty when nothing changed there.
  std::vector<TGposPairEdit> GposEdits() const;
  int PairCount() const;
  // The row's pair and the value it has now.
  TKerningPair RowPair(int Row) const;
  // The row of Left, Right; -1 when not listed.
  int FindRow(uint16_t Left, uint16_t Right) const;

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
  bool IsReadOnly() const { return FReadOnly && !GposMode(); }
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
  // "GPOS (what applications use)" / "kern table"; hidden without GPOS kerning.
  QComboBox* WhereBox() const { return FWhere; }
  QColor LeftColor() const;
  QColor RightColor() const;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void PairClicked();
  void ValueFieldEdited();
  void ShowValue(int Value);
  void RefreshPairRow(int Row);
  void UpdateNotices();
  bool GposValue(uint16_t Left, uint16_t Right, int16_t& Value) const;
  bool GposExplicit(uint16_t Left, uint16_t Right) const;
  void SetRowValue(int Row, int16_t Value);
  bool HasEdits() const;
  void UpdateWhereLock();

  TTableKern& FKern;
  const TTrueTypeFont& FFont;
  bool FHexadecimal;
  int FStartGlyph = -1;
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
  QComboBox* FWhere = nullptr;
  // GPOS's kerning as the font has it, the pairs listed in GPOS mode, and
  // the user's edits (nullopt: the explicit pair deleted).
  std::optional<TGposKerning> FGpos;
  std::vector<std::pair<uint16_t, uint16_t>> FGposRows;
  std::map<std::pair<uint16_t, uint16_t>, std::optional<int16_t>> FGposEdited;
  // The kern table's file form when the dialog opened. While either place
  // differs from the font, the choice of place stays, so OK records one
  // level; an edit put back is none and frees the choice again.
  std::vector<uint8_t> FKernAtStart;
};

}  // namespace tsy

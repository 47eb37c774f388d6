#pragma once
// "Grayscale": the ranges of the working gasp table, each an upper size limit
// with its rendering behaviour, and "Add Gasp" for a new range. The rules
// live in TGaspEditor; these windows show its state and pass on the edits.
#include <QDialog>
#include <cstdint>
#include <vector>

#include "document/gaspeditor.h"

class QCheckBox;
class QDialogButtonBox;
class QPushButton;
class QTreeWidget;

namespace tsy {

class TTableGasp;
class TvnxExtendedSpinEdit;

class TAddGaspForm : public QDialog {
  Q_OBJECT
 public:
  // FixedLimit: the first range of a table closes it at 65535.
  TAddGaspForm(bool FixedLimit, QWidget* Parent = nullptr);
  int Limit();
  bool Gridfit() const;
  bool Grayscale() const;
  TvnxExtendedSpinEdit* LimitField() const { return FLimit; }
  QCheckBox* GridfitBox() const { return FGridfit; }
  QCheckBox* GrayscaleBox() const { return FGrayscale; }
  QDialogButtonBox* Buttons() const { return FButtons; }

 private:
  TvnxExtendedSpinEdit* FLimit;
  QCheckBox* FGridfit;
  QCheckBox* FGrayscale;
  QDialogButtonBox* FButtons;
};

class TGaspForm : public QDialog {
  Q_OBJECT
 public:
  TGaspForm(TTableGasp& Table, QWidget* Parent = nullptr);

  // The Add Gasp dialog as the user answers it; replaceable for tests
  // (false: cancelled).
  using TAddRange = std::function<bool(TAddGaspForm&)>;
  static TAddRange SetAddRangeHandler(TAddRange Handler);

  void InsertRange();
  void DeleteRange();
  void DeleteAll();
  int SelectedRow() const;
  void SelectRow(int Row);

  QTreeWidget* List() const { return FList; }
  TvnxExtendedSpinEdit* LimitField() const { return FLimit; }
  QCheckBox* BitBox(int Bit) const { return FBits[Bit]; }
  QPushButton* InsertButton() const { return FInsert; }
  QPushButton* DeleteButton() const { return FDelete; }
  QAction* DeleteAllAction() const { return FDeleteAll; }
  QDialogButtonBox* Buttons() const { return FButtons; }
  const TGaspEditor& Editor() const { return FEditor; }

  void accept() override;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void Refill(int Row);
  void RowSelected();
  void RefreshRowText(int Row);
  void LimitEdited();
  void BitClicked(int Bit, bool On);

  TTableGasp& FTable;
  TGaspEditor FEditor;
  std::vector<uint8_t> FOriginal;
  bool FShowing = false;
  QTreeWidget* FList;
  QPushButton* FInsert;
  QPushButton* FDelete;
  QAction* FDeleteAll;
  TvnxExtendedSpinEdit* FLimit;
  QCheckBox* FBits[TGaspEditor::kBitCount];
  QDialogButtonBox* FButtons;
};

}  // namespace tsy

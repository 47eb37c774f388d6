/*
 * Edits a gasp table in place through a TGaspEditor that shares the table, and redraws the list
 * rows and the Range controls from the editor. Picking a row loads its limit, bounds and behaviour
 * bits into the controls under the FShowing flag, so those programmatic changes are not taken as
 * edits. User edits go to the editor and then refresh that row's text. Insert opens TAddGaspForm,
 * or runs a handler installed through SetAddRangeHandler instead, and accept checks the order only
 * when the table's bytes differ from the snapshot taken at construction.
 */
#include "dialogs/gaspform.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "controls/extendedspinedit.h"
#include "controls/listchoice.h"
#include "controls/manualpage.h"
#include "document/tablesnapshot.h"
#include "fontfile/tables/gasp.h"

namespace tsy {

namespace {

// A function-local static holds one handler shared by every TGaspForm; it stays empty until
// SetAddRangeHandler installs one.
TGaspForm::TAddRange& AddRangeHandler() {
  static TGaspForm::TAddRange handler;
  return handler;
}

}  // namespace

// ---------------------------------------------------------------------------
// Add Gasp

TAddGaspForm::TAddGaspForm(bool FixedLimit, QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("Add Gasp"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  FLimit = new TvnxExtendedSpinEdit(this);
  FLimit->SetDigits(0);
  FLimit->SetMinValue(0);
  FLimit->SetMaxValue(65535);
  // With a fixed limit the field shows 65535 and cannot be changed; otherwise it starts at 8.
  FLimit->SetValue(FixedLimit ? 65535 : 8);
  FLimit->setEnabled(!FixedLimit);
  form->addRow(QStringLiteral("&Upper limit:"), FLimit);
  layout->addLayout(form);
  FGridfit = new QCheckBox(QStringLiteral("&Gridfitting"), this);
  FGrayscale = new QCheckBox(QStringLiteral("G&rayscale rendering"), this);
  layout->addWidget(FGridfit);
  layout->addWidget(FGrayscale);
  FButtons = OkCancel(this, QStringLiteral("addgasp"));
  layout->addWidget(FButtons);
}

// The spin value is rounded to the nearest integer, so 8.6 gives 9.
int TAddGaspForm::Limit() { return int(std::lround(double(FLimit->Value()))); }
bool TAddGaspForm::Gridfit() const { return FGridfit->isChecked(); }
bool TAddGaspForm::Grayscale() const { return FGrayscale->isChecked(); }

// ---------------------------------------------------------------------------
// Grayscale

TGaspForm::TAddRange TGaspForm::SetAddRangeHandler(TAddRange Handler) {
  // Swaps in the new handler and returns the old one, so a caller can put it back later.
  TAddRange previous = std::move(AddRangeHandler());
  AddRangeHandler() = std::move(Handler);
  return previous;
}

TGaspForm::TGaspForm(TTableGasp& Table, QWidget* Parent)
    : QDialog(Parent), FTable(Table), FEditor(Table), FOriginal(TableBytes(Table)) {
  setWindowTitle(QStringLiteral("Grayscale"));
  auto* layout = new QVBoxLayout(this);

  auto* ranges = new QGroupBox(QStringLiteral("&Gasp Ranges"), this);
  auto* rangesLayout = new QHBoxLayout(ranges);
  FList = new QTreeWidget(ranges);
  FList->setColumnCount(2);
  FList->setHeaderLabels({QStringLiteral("Limit"), QStringLiteral("Flags")});
  FList->setRootIsDecorated(false);
  FList->setUniformRowHeights(true);
  FList->setSelectionMode(QAbstractItemView::SingleSelection);
  FList->header()->setStretchLastSection(true);
  FList->setColumnWidth(0, FList->fontMetrics().horizontalAdvance(QStringLiteral("Limit 65535")));
  // The limits are "%5d": a fixed-pitch font keeps them aligned.
  FList->setContextMenuPolicy(Qt::ActionsContextMenu);
  FDeleteAll = new QAction(QStringLiteral("&Delete All"), FList);
  FList->addAction(FDeleteAll);
  // The filter catches the Insert and Delete keys on the list; see eventFilter.
  FList->installEventFilter(this);
  rangesLayout->addWidget(FList, 1);
  auto* side = new QVBoxLayout;
  FInsert = new QPushButton(QStringLiteral("&Insert..."), ranges);
  FDelete = new QPushButton(QStringLiteral("&Delete"), ranges);
  side->addWidget(FInsert);
  side->addWidget(FDelete);
  side->addStretch(1);
  rangesLayout->addLayout(side);
  layout->addWidget(ranges, 1);

  auto* range = new QGroupBox(QStringLiteral("Range"), this);
  auto* rangeLayout = new QFormLayout(range);
  FLimit = new TvnxExtendedSpinEdit(range);
  FLimit->SetDigits(0);
  rangeLayout->addRow(QStringLiteral("&Upper limit:"), FLimit);
  const char* captions[TGaspEditor::kBitCount] = {
      "G&ridfitting", "Gray&scale rendering", "Symmetric gridfitting (&version 1)", "Symmetric s&moothing (version 1)"};
  for (int bit = 0; bit < TGaspEditor::kBitCount; ++bit) {
    FBits[bit] = new QCheckBox(QString::fromLatin1(captions[bit]), range);
    rangeLayout->addRow(FBits[bit]);
    // clicked fires only for user clicks, not for setChecked in RowSelected, so showing a row
    // never writes bits back.
    connect(FBits[bit], &QCheckBox::clicked, this, [this, bit](bool On) { BitClicked(bit, On); });
  }
  layout->addWidget(range);
  FButtons = OkCancel(this, QStringLiteral("grayscale"));
  layout->addWidget(FButtons);

  connect(FList, &QTreeWidget::itemSelectionChanged, this, [this] {
    // Refill clears and rebuilds the list, which can change the selection. FShowing keeps that
    // from reaching RowSelected, and Refill calls RowSelected itself at the end.
    if (!FShowing) RowSelected();
  });
  connect(FInsert, &QPushButton::clicked, this, &TGaspForm::InsertRange);
  connect(FDelete, &QPushButton::clicked, this, &TGaspForm::DeleteRange);
  connect(FDeleteAll, &QAction::triggered, this, &TGaspForm::DeleteAll);
  // Typing and the spin buttons both change the text; a change made by
  // showing a row is not the user's (LimitEdited ignores those).
  connect(FLimit, &QLineEdit::textChanged, this, &TGaspForm::LimitEdited);
  // Start on the first range if there is one; otherwise nothing is selected.
  Refill(FEditor.RowCount() > 0 ? 0 : -1);
  // Wide enough for the longest behaviour text of a version 1 range.
  resize(700, 440);
}

int TGaspForm::SelectedRow() const {
  QTreeWidgetItem* item = ChosenItem(FList);
  return item ? FList->indexOfTopLevelItem(item) : -1;
}

void TGaspForm::SelectRow(int Row) {
  if (Row >= 0 && Row < FList->topLevelItemCount())
    FList->setCurrentItem(FList->topLevelItem(Row));
  else
    FList->setCurrentItem(nullptr);
  // RowSelected is called directly because setCurrentItem emits no signal when the item is already
  // current, and the controls must still reflect the row.
  RowSelected();
}

void TGaspForm::Refill(int Row) {
  FShowing = true;
  FList->clear();
  QFont fixed = FList->font();
  fixed.setFamily(QStringLiteral("monospace"));
  fixed.setStyleHint(QFont::TypeWriter);
  for (int i = 0; i < FEditor.RowCount(); ++i) {
    auto* item = new QTreeWidgetItem(
        FList, {QString::fromStdString(FEditor.LimitText(i)), QString::fromStdString(FEditor.FlagsText(i))});
    item->setFont(0, fixed);
  }
  FShowing = false;
  SelectRow(Row);
}

void TGaspForm::RefreshRowText(int Row) {
  // topLevelItem returns null for a row outside the list, and then nothing is updated.
  if (QTreeWidgetItem* item = FList->topLevelItem(Row)) {
    item->setText(0, QString::fromStdString(FEditor.LimitText(Row)));
    item->setText(1, QString::fromStdString(FEditor.FlagsText(Row)));
  }
}

void TGaspForm::RowSelected() {
  FShowing = true;
  const int row = SelectedRow();
  for (int bit = 0; bit < TGaspEditor::kBitCount; ++bit) {
    FBits[bit]->setEnabled(row >= 0);
    FBits[bit]->setChecked(FEditor.BehaviorBit(row, bit));
  }
  FDelete->setEnabled(FEditor.CanDelete(row));
  FDeleteAll->setEnabled(FEditor.CanDeleteAll());
  const TGaspEditor::TLimitBounds bounds = FEditor.LimitBounds(row);
  // Bounds first, then the value, so the value is never limited by the
  // previous row's bounds.
  FLimit->SetMinValue(0);
  FLimit->SetMaxValue(65535);
  FLimit->SetValue(row >= 0 ? FTable.Range(size_t(row)).MaxPPEM : 0);
  if (bounds.Enabled) {
    FLimit->SetMinValue(bounds.Min);
    FLimit->SetMaxValue(bounds.Max);
  }
  // Without bounds from the editor the field is disabled, and LimitEdited then ignores it.
  FLimit->setEnabled(bounds.Enabled);
  FShowing = false;
}

void TGaspForm::LimitEdited() {
  if (FShowing || !FLimit->isEnabled()) return;
  const int row = SelectedRow();
  const std::optional<long double> typed = [&]() -> std::optional<long double> {
    bool ok = false;
    const double v = FLimit->text().trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
  }();
  if (!typed || *typed < 0 || *typed > 65535) return;
  // Values outside the neighbours' bounds are not taken; the field's own
  // limit shows the user where they lie.
  if (FEditor.SetLimit(row, int(std::lround(double(*typed))))) RefreshRowText(row);
}

void TGaspForm::BitClicked(int Bit, bool On) {
  const int row = SelectedRow();
  // A click with no row selected changes nothing.
  if (row < 0) return;
  FEditor.SetBehaviorBit(row, Bit, On);
  RefreshRowText(row);
}

void TGaspForm::InsertRange() {
  TAddGaspForm add(FEditor.InsertLimitFixed(), this);
  // An installed handler runs in place of exec, and its return value decides whether the range is
  // added.
  const bool ok = AddRangeHandler() ? AddRangeHandler()(add) : add.exec() == QDialog::Accepted;
  if (!ok) return;
  // Insert returns the new range's row, which the rebuilt list then selects.
  const int row = FEditor.Insert(add.Limit(), add.Gridfit(), add.Grayscale());
  Refill(row);
}

void TGaspForm::DeleteRange() {
  const int row = SelectedRow();
  if (!FEditor.CanDelete(row)) return;
  FEditor.Delete(row);
  // Selects the row that moved up into place, or the new last row. Deleting the only row gives
  // min(0, -1) = -1, which means no selection.
  Refill(std::min(row, FEditor.RowCount() - 1));
}

void TGaspForm::DeleteAll() {
  FEditor.DeleteAll();
  Refill(-1);
}

void TGaspForm::accept() {
  // An untouched table is confirmed as it came, whatever it holds.
  if (TableBytes(FTable) != FOriginal) {
    // An empty string means the order is fine; otherwise the message is shown and the dialog stays
    // open.
    const std::string problem = FEditor.CheckOrder();
    if (!problem.empty()) {
      QMessageBox::warning(this, windowTitle(), QString::fromStdString(problem));
      return;
    }
  }
  QDialog::accept();
}

bool TGaspForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FList && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    // Only unmodified or keypad keys count, so key combinations with Shift or Ctrl pass on to the
    // list.
    if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
      if (key->key() == Qt::Key_Insert) {
        InsertRange();
        // Returning true consumes the key so the list does not also handle it.
        return true;
      }
      if (key->key() == Qt::Key_Delete) {
        DeleteRange();
        return true;
      }
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

}  // namespace tsy

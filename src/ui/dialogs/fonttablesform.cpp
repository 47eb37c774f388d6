/*
 * Shows the font's tables, split by FontTableRows into a Supported tab and an Unsupported tab, and
 * collects what the user wants removed without touching the font, which it only reads. Delete
 * takes the selected unsupported row off the list and records its tag in FDeleteTags. Remove
 * Hinting sets FRemoveHinting and drops the hinting rows from the Supported list. The caller reads
 * DeleteTags and RemoveHinting after the dialog closes.
 */
#include "dialogs/fonttablesform.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/manualpage.h"

namespace tsy {

namespace {

// Both tabs use the same two-column, flat, single-selection list.
QTreeWidget* TableList(QWidget* Parent) {
  auto* list = new QTreeWidget(Parent);
  list->setColumnCount(2);
  list->setHeaderLabels({QStringLiteral("Tag"), QStringLiteral("Description")});
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->header()->setStretchLastSection(true);
  list->setColumnWidth(0, 70);
  return list;
}

void AddRow(QTreeWidget* List, const TFontTableRow& Row) {
  // Constructing the item with the list as parent appends it and gives the list ownership of it.
  new QTreeWidgetItem(List, {QString::fromStdString(Row.Tag), QString::fromStdString(Row.Description)});
}

}  // namespace

TFontTablesForm::TFontTablesForm(const TTrueTypeFont& Font, bool GlyphInstructions, QWidget* Parent)
    : QDialog(Parent), FRows(FontTableRows(Font, GlyphInstructions)) {
  setWindowTitle(QStringLiteral("Font Tables"));
  auto* layout = new QVBoxLayout(this);
  FPages = new QTabWidget(this);

  auto* supportedPage = new QWidget(FPages);
  auto* supportedLayout = new QVBoxLayout(supportedPage);
  FSupported = TableList(supportedPage);
  supportedLayout->addWidget(FSupported, 1);
  supportedLayout->addWidget(new QLabel(QStringLiteral("* hinting is preserved"), supportedPage));
  FRemoveHintingButton = new QPushButton(QStringLiteral("&Remove Hinting"), supportedPage);
  supportedLayout->addWidget(FRemoveHintingButton, 0, Qt::AlignLeft);
  FPages->addTab(supportedPage, QStringLiteral("Supported"));

  auto* unsupportedPage = new QWidget(FPages);
  auto* unsupportedLayout = new QVBoxLayout(unsupportedPage);
  FUnsupported = TableList(unsupportedPage);
  unsupportedLayout->addWidget(FUnsupported, 1);
  FDelete = new QPushButton(QStringLiteral("&Delete"), unsupportedPage);
  unsupportedLayout->addWidget(FDelete, 0, Qt::AlignLeft);
  FPages->addTab(unsupportedPage, QStringLiteral("Unsupported"));
  layout->addWidget(FPages, 1);

  FButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  AddHelpButton(FButtons, QStringLiteral("fonttables"));
  connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(FButtons);

  FillSupported();
  for (const TFontTableRow& row : FRows.Unsupported) AddRow(FUnsupported, row);
  // Delete stays disabled until an unsupported row is selected.
  FDelete->setEnabled(false);
  // Hinting tables or instructed glyphs alone: either can be removed.
  FRemoveHintingButton->setEnabled(FRows.HasHinting);
  connect(FUnsupported, &QTreeWidget::itemSelectionChanged, this,
          [this] { FDelete->setEnabled(!FUnsupported->selectedItems().isEmpty()); });
  connect(FDelete, &QPushButton::clicked, this, &TFontTablesForm::DeleteSelected);
  connect(FRemoveHintingButton, &QPushButton::clicked, this, &TFontTablesForm::RemoveHintingClicked);
  resize(460, 420);
}

void TFontTablesForm::FillSupported() {
  FSupported->clear();
  for (const TFontTableRow& row : FRows.Supported) AddRow(FSupported, row);
}

void TFontTablesForm::DeleteSelected() {
  const QList<QTreeWidgetItem*> selected = FUnsupported->selectedItems();
  if (selected.isEmpty()) return;
  // Single selection means this is the only selected row.
  QTreeWidgetItem* item = selected.first();
  const int row = FUnsupported->indexOfTopLevelItem(item);
  FDeleteTags.push_back(item->text(0).toStdString());
  // takeTopLevelItem detaches the row and hands it back, so it must be deleted here.
  delete FUnsupported->takeTopLevelItem(row);
  const int count = FUnsupported->topLevelItemCount();
  if (count > 0) {
    // Selection moves to the row that took the deleted row's place, or to the new last row.
    // Deleting row 3 of 4 leaves 3 rows and selects row 2.
    QTreeWidgetItem* next = FUnsupported->topLevelItem(std::min(row, count - 1));
    FUnsupported->setCurrentItem(next);
    next->setSelected(true);
  }
  FDelete->setEnabled(!FUnsupported->selectedItems().isEmpty());
}

void TFontTablesForm::RemoveHintingClicked() {
  FRemoveHinting = true;
  // Removal is one-way within the dialog: the button is disabled, and the hinting rows are taken
  // out of FRows before the Supported list is rebuilt.
  FRemoveHintingButton->setEnabled(false);
  RemoveHintingRows(FRows.Supported);
  FillSupported();
}

}  // namespace tsy

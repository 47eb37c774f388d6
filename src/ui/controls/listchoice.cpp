/*
 * These functions read the chosen line of a list or tree from its selection model rather than from
 * its current index. ChosenRow and the QListWidget overload build on ChosenIndex; the QTreeWidget
 * overload uses the tree's own selected items.
 */
#include "controls/listchoice.h"

namespace tsy {

QModelIndex ChosenIndex(const QAbstractItemView* View) {
  const QItemSelectionModel* selection = View ? View->selectionModel() : nullptr;
  if (!selection) return {};
  const QModelIndexList rows = selection->selectedIndexes();
  // Each selected cell is listed, in no fixed order, so a column-0 index is preferred.
  for (const QModelIndex& index : rows)
    if (index.column() == 0) return index;
  // When no column-0 cell is selected, the first selected cell is mapped to column 0 of its row.
  return rows.isEmpty() ? QModelIndex() : rows.first().siblingAtColumn(0);
}

int ChosenRow(const QAbstractItemView* View) {
  const QModelIndex index = ChosenIndex(View);
  return index.isValid() ? index.row() : -1;
}

QListWidgetItem* ChosenItem(const QListWidget* List) {
  const int row = ChosenRow(List);
  return row >= 0 ? List->item(row) : nullptr;
}

QTreeWidgetItem* ChosenItem(const QTreeWidget* Tree) {
  // With several items selected, the first one in the returned list wins.
  const QList<QTreeWidgetItem*> items = Tree->selectedItems();
  return items.isEmpty() ? nullptr : items.first();
}

}  // namespace tsy

#pragma once
// Which line of a single-choice list the user has chosen, and when that
// changes. A mouse press makes a line current before the view selects it
// (on the press or on the release), and the arrow keys select before they
// move the current line; a handler on currentChanged that then asks whether
// the line is selected sees a click's line as unchosen. So the choice is the
// selected line, read from the selection, and handlers run when the
// selection changes: the same on every path, mouse, keys or code.
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QTreeWidget>
#include <utility>

namespace tsy {

// The selected index of a single-selection view (column 0), or an invalid one.
QModelIndex ChosenIndex(const QAbstractItemView* View);
// Its row, or -1.
int ChosenRow(const QAbstractItemView* View);
QListWidgetItem* ChosenItem(const QListWidget* List);
QTreeWidgetItem* ChosenItem(const QTreeWidget* Tree);

// Runs Handler in Context after every change of View's selection. The view's
// model must be set already (a new model brings a new selection model).
template <class F>
void OnChoiceChanged(QAbstractItemView* View, QObject* Context, F&& Handler) {
  QObject::connect(View->selectionModel(), &QItemSelectionModel::selectionChanged, Context,
                   [handler = std::forward<F>(Handler)] { handler(); });
}

}  // namespace tsy

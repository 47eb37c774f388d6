// Driving a window as a user drives it: a press and a release of the mouse
// on a list line, a tree item, a button or a combo box item, through the
// window system (QTest sends widget mouse events through the widget's
// window), so that the click moves the focus first and the field left
// behind runs its focus-out handling; typing with key events.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

namespace tsy::test {

// Shows Window and makes it the active window, as a user's window is; focus
// moves only within an active window.
inline bool ShowActive(QWidget* Window) {
  Window->show();
  Window->activateWindow();
  return QTest::qWaitForWindowActive(Window);
}

inline void PressAndRelease(QWidget* Widget, QPoint Position) {
  QTest::mousePress(Widget, Qt::LeftButton, {}, Position);
  QTest::mouseRelease(Widget, Qt::LeftButton, {}, Position);
}

inline void ClickIndex(QAbstractItemView* View, const QModelIndex& Index) {
  View->scrollTo(Index);
  PressAndRelease(View->viewport(), View->visualRect(Index).center());
}

inline void ClickLine(QAbstractItemView* View, int Row) { ClickIndex(View, View->model()->index(Row, 0)); }

// The first line whose text is Text; false when there is none.
inline bool ClickLine(QListWidget* List, const QString& Text) {
  const QList<QListWidgetItem*> found = List->findItems(Text, Qt::MatchExactly);
  if (found.isEmpty()) return false;
  ClickIndex(List, List->indexFromItem(found.first()));
  return true;
}

inline void ClickItem(QTreeWidget* Tree, QTreeWidgetItem* Item) { ClickIndex(Tree, Tree->indexFromItem(Item)); }

// A check box or radio button is clicked on its box: the widget may reach
// far beyond its text, and a click there does nothing. Anything else is
// clicked in its middle.
inline void Click(QWidget* Widget) {
  QPoint at = Widget->rect().center();
  QStyleOptionButton option;
  option.initFrom(Widget);
  if (qobject_cast<QCheckBox*>(Widget))
    at = Widget->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, Widget).center();
  else if (qobject_cast<QRadioButton*>(Widget))
    at = Widget->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, Widget).center();
  PressAndRelease(Widget, at);
}

// Opens the combo box's list with a click and clicks its line Index. The
// list takes no release within a double-click time of opening (the release
// of the click that opened it), so the click on the line waits as a user's
// does.
inline void ChooseItem(QComboBox* Box, int Index) {
  Click(Box);
  QAbstractItemView* popup = Box->view();
  if (!QTest::qWaitForWindowExposed(popup->window())) return;
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  const QModelIndex index = Box->model()->index(Index, Box->modelColumn());
  popup->scrollTo(index);
  const QPoint at = popup->visualRect(index).center();
  QTest::mouseMove(popup->viewport(), at);
  PressAndRelease(popup->viewport(), at);
}

// Clicks into Field (the focus moves there), selects its whole text with the
// keyboard and types Text over it.
inline void TypeOver(QLineEdit* Field, const QString& Text) {
  Click(Field);
  QTest::keyClick(Field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(Field, Text);
}

}  // namespace tsy::test

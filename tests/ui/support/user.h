// One user's way through a window, by the keyboard or by the mouse, so that
// a test walks the same steps both ways as a table of two cases. The
// keyboard user moves the focus as Tab does and chooses lines with the arrow
// keys; the mouse user clicks (see click.h), which moves the focus first.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

#include "controls/extendedspinedit.h"
#include "controls/platformlist.h"
#include "dialogs/dialogtableeditor.h"

#include "support/click.h"

namespace tsy::test {

enum class TInput { Keyboard, Mouse };
inline constexpr TInput kBothInputs[] = {TInput::Keyboard, TInput::Mouse};
inline const char* InputName(TInput Way) { return Way == TInput::Keyboard ? "keyboard" : "mouse"; }

class TUser {
 public:
  explicit TUser(TInput Way) : FWay(Way) {}
  TInput Way() const { return FWay; }
  bool ByMouse() const { return FWay == TInput::Mouse; }

  // Makes Index the chosen line of View: the arrow keys from where the view
  // stands (Home first when nothing is current), or a click on the line.
  void Choose(QAbstractItemView* View, const QModelIndex& Index) const {
    if (ByMouse()) {
      ClickIndex(View, Index);
      return;
    }
    Focus(View);
    if (!View->currentIndex().isValid()) QTest::keyClick(View, Qt::Key_Home);
    // Rows below the current one are below it on the screen: the arrow
    // that moves towards Index is the one whose rectangle lies that way.
    View->scrollTo(Index);
    for (int step = 0; step < 100000 && View->currentIndex() != Index; ++step) {
      const QModelIndex before = View->currentIndex();
      const bool down = View->visualRect(Index).top() > View->visualRect(before).top();
      QTest::keyClick(View, down ? Qt::Key_Down : Qt::Key_Up);
      if (View->currentIndex() == before) break;  // no line further that way
    }
  }
  void Choose(QAbstractItemView* View, int Row) const { Choose(View, View->model()->index(Row, 0)); }

  // Chooses line Index of a combo box: the arrow keys on the box, or its
  // list opened with a click and the line clicked.
  void Choose(QComboBox* Box, int Index) const {
    if (ByMouse()) {
      ChooseItem(Box, Index);
      return;
    }
    Focus(Box);
    for (int step = 0; step < Box->count() && Box->currentIndex() != Index; ++step)
      QTest::keyClick(Box, Box->currentIndex() < Index ? Qt::Key_Down : Qt::Key_Up);
  }

  // Turns the check mark of line Row: Space on the chosen line, or a click
  // on the line's check box.
  void ToggleCheck(QListWidget* List, int Row) const {
    QListWidgetItem* item = List->item(Row);
    if (!ByMouse()) {
      Choose(List, Row);
      QTest::keyClick(List, Qt::Key_Space);
      return;
    }
    List->scrollToItem(item);
    QStyleOptionViewItem option;
    option.initFrom(List->viewport());
    option.rect = List->visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = item->text();
    option.checkState = item->checkState();
    const QRect box = List->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, List);
    PressAndRelease(List->viewport(), box.center());
  }

  // Turns to page Index: Ctrl+Tab (or Ctrl+Shift+Tab) within the pages, or
  // a click on the page's tab.
  void ChooseTab(QTabWidget* Pages, int Index) const {
    QTabBar* tabs = Pages->tabBar();
    if (ByMouse()) {
      PressAndRelease(tabs, tabs->tabRect(Index).center());
      return;
    }
    if (!Pages->isAncestorOf(QApplication::focusWidget())) Focus(tabs);
    for (int step = 0; step < Pages->count() && Pages->currentIndex() != Index; ++step) {
      const bool forward = Pages->currentIndex() < Index;
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                      forward ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
    }
  }

  // Types Text over the field's whole text with key events. A number field
  // answers a lone "-" with its last value, so a negative number is typed
  // as its digits and then the sign in front of them.
  void TypeOver(QLineEdit* Field, const QString& Text) const {
    const bool signLast = qobject_cast<TvnxExtendedSpinEdit*>(Field) && Text.startsWith(QLatin1Char('-'));
    const QString first = signLast ? Text.mid(1) : Text;
    if (ByMouse()) {
      test::TypeOver(Field, first);
    } else {
      Focus(Field);
      QTest::keyClick(Field, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(Field, first);
    }
    if (signLast) {
      QTest::keyClick(Field, Qt::Key_Home);
      QTest::keyClicks(Field, QStringLiteral("-"));
    }
  }

  // Presses a button or ticks a box: Space with the focus on it, or a click.
  void Press(QAbstractButton* Button) const {
    if (ByMouse()) {
      Click(Button);
      return;
    }
    Focus(Button);
    QTest::keyClick(Button, Qt::Key_Space);
  }

  // OK: Return where the focus is, which the dialog's default button
  // takes; from a button (where Return would press that button) Tab to OK
  // first. Or a click on the OK button.
  void Ok(QDialog& Dialog) const {
    QPushButton* ok = Dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    if (ByMouse()) {
      Click(ok);
      return;
    }
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !Dialog.isAncestorOf(focus) || qobject_cast<QAbstractButton*>(focus)) {
      Focus(ok);
      focus = ok;
    }
    QTest::keyClick(focus, Qt::Key_Return);
  }

 private:
  TInput FWay;

  // The focus arrives as Tab brings it, so the field left runs its
  // focus-out handling as it would.
  static void Focus(QWidget* Widget) {
    if (!Widget->hasFocus()) Widget->setFocus(Qt::TabFocusReason);
  }
};

// The line of a platform list that stands for Entry; fails the test when
// there is none.
inline int LineOf(const TPlatformList* List, TEncodingEntry Entry) {
  for (size_t i = 0; i < List->Lines().size(); ++i)
    if (List->Lines()[i].Entry == Entry) return int(i);
  ADD_FAILURE() << "no line for (" << Entry.PlatformID << ", " << Entry.EncodingID << ")";
  return 0;
}

// Runs the table dialogs as User does: each shown and active, Body acting on
// it, then OK by the user's way unless Body closed it. A dialog left open
// after that (OK refused) is cancelled, so nothing half done is stored.
class TUserRun {
 public:
  TUserRun(const TUser& User, std::function<void(QDialog&)> Body) {
    FPrevious = TDialogTableEditor::SetRunner([User, Body](QDialog& D) {
      if (!ShowActive(&D)) return int(QDialog::Rejected);
      if (Body) Body(D);
      if (D.isVisible()) User.Ok(D);
      if (D.isVisible()) D.reject();
      return D.result();
    });
  }
  ~TUserRun() { TDialogTableEditor::SetRunner(FPrevious); }
  TUserRun(const TUserRun&) = delete;
  TUserRun& operator=(const TUserRun&) = delete;

 private:
  TDialogTableEditor::TRunner FPrevious;
};

}  // namespace tsy::test

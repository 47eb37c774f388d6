#include "shell/framemdiarea.h"

#include <QApplication>
#include <QKeyEvent>

namespace tsy {

bool TFrameMdiArea::eventFilter(QObject* Object, QEvent* Event) {
  if ((Event->type() == QEvent::KeyPress || Event->type() == QEvent::KeyRelease) &&
      QApplication::activeModalWidget() != nullptr) {
    const auto* key = static_cast<QKeyEvent*>(Event);
    // The window switcher starts on Ctrl+Tab and ends on the release of Ctrl.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Control) return false;
  }
  return QMdiArea::eventFilter(Object, Event);
}

}  // namespace tsy

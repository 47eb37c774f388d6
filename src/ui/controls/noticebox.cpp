/*
 * Shows a notice through an optional handler, or otherwise in a modal message box titled by its
 * kind.
 */
#include "controls/noticebox.h"

#include <QMessageBox>

namespace tsy {

void ShowNotice(const TNoticeHandler& Handler, QWidget* Parent, const QString& Text, bool Error) {
  // A set handler replaces the message box completely.
  if (Handler) {
    Handler(Parent, Text, Error);
    return;
  }
  if (Error)
    QMessageBox::critical(Parent, QStringLiteral("Error"), Text);
  else
    QMessageBox::information(Parent, QStringLiteral("Information"), Text);
}

}  // namespace tsy

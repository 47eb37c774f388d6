#include "glyphedit/toolwindow.h"

#include <QCloseEvent>

namespace tsy {

TToolWindow::TToolWindow(const QString& Title, const QString& Name, QWidget* Parent) : QDockWidget(Title, Parent) {
  setObjectName(Name);
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  // Showing it must not take the activation from the frame: the active glyph
  // editor would take that as leaving it and end its interaction.
  setAttribute(Qt::WA_ShowWithoutActivating);
}

void TToolWindow::closeEvent(QCloseEvent* Event) {
  QDockWidget::closeEvent(Event);
  if (Event->isAccepted()) emit closedByUser();
}

}  // namespace tsy

/*
 * Shows a floating window with Apply, Back and Cancel buttons that never takes keyboard focus.
 * Button clicks are re-emitted as the window's own signals, and mouse entry or movement as
 * mouseEntered.
 */
#include "glyphedit/newcontourwindow.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>

namespace tsy {

TNewContourWindow::TNewContourWindow(QWidget* Owner)
    : QWidget(Owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
  setWindowTitle(QStringLiteral("New Contour"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setMouseTracking(true);
  FApply = new QPushButton(QStringLiteral("Apply"), this);
  FBack = new QPushButton(QStringLiteral("Back"), this);
  FCancel = new QPushButton(QStringLiteral("Cancel"), this);
  auto* row = new QHBoxLayout(this);
  for (QPushButton* b : {FApply, FBack, FCancel}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setMouseTracking(true);
    row->addWidget(b);
  }
  connect(FApply, &QPushButton::clicked, this, &TNewContourWindow::applyClicked);
  connect(FBack, &QPushButton::clicked, this, &TNewContourWindow::backClicked);
  connect(FCancel, &QPushButton::clicked, this, &TNewContourWindow::cancelClicked);
}

void TNewContourWindow::ShowWithoutActivation(QWidget* Anchor) {
  // The window is positioned only on first show, so one the user has moved keeps its place. It
  // sits 8 pixels in from the anchor's top right, e.g. an anchor 400 wide and a window 150 wide
  // give x 242.
  if (!isVisible() && Anchor) {
    adjustSize();
    const QPoint corner = Anchor->mapToGlobal(QPoint(Anchor->width() - width() - 8, 8));
    move(corner);
  }
  show();
}

void TNewContourWindow::enterEvent(QEnterEvent* Event) {
  emit mouseEntered();
  QWidget::enterEvent(Event);
}

// Mouse tracking is on, so this fires on every move over the window, not only while a button is
// held.
void TNewContourWindow::mouseMoveEvent(QMouseEvent* Event) {
  emit mouseEntered();
  QWidget::mouseMoveEvent(Event);
}

}  // namespace tsy

#pragma once
// The frame's window area. QMdiArea switches windows on Ctrl+Tab from an
// application-wide filter, so the key pressed in a modal dialog also changed
// the window behind it; while a modal dialog is up, the key is the dialog's.
#include <QMdiArea>

namespace tsy {

class TFrameMdiArea : public QMdiArea {
public:
  using QMdiArea::QMdiArea;

protected:
  bool eventFilter(QObject* Object, QEvent* Event) override;
};

}  // namespace tsy

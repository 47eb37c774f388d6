#pragma once
// The small "New Contour" tool window shown while a contour is entered point
// by point: Apply, Back and Cancel. It never takes the focus from the glyph
// window, and the mouse over it pulls the next point onto the first one, so
// the overlay shows the contour closed.
#include <QWidget>

class QPushButton;

namespace tsy {

class TNewContourWindow : public QWidget {
  Q_OBJECT
public:
  explicit TNewContourWindow(QWidget* Owner);
  // Shows the window beside Anchor's top right corner without activating it.
  void ShowWithoutActivation(QWidget* Anchor);
  QPushButton* ApplyButton() const { return FApply; }
  QPushButton* BackButton() const { return FBack; }
  QPushButton* CancelButton() const { return FCancel; }

signals:
  void applyClicked();
  void backClicked();
  void cancelClicked();
  void mouseEntered();

protected:
  void enterEvent(class QEnterEvent* Event) override;
  void mouseMoveEvent(class QMouseEvent* Event) override;

private:
  QPushButton* FApply;
  QPushButton* FBack;
  QPushButton* FCancel;
};

}  // namespace tsy

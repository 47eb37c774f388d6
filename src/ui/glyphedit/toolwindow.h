#pragma once
// A floating tool window of the main window that acts on the active glyph
// editor. The main window shows and hides it as the active window changes;
// closing it with its own close button is the user's choice and is reported.
#include <QDockWidget>

namespace tsy {

class TToolWindow : public QDockWidget {
  Q_OBJECT
public:
  // Title is the caption, Name the object name the layout is saved under.
  TToolWindow(const QString& Title, const QString& Name, QWidget* Parent = nullptr);

signals:
  // The user closed the window (not sent when the program hides it).
  void closedByUser();

protected:
  void closeEvent(QCloseEvent* Event) override;
};

}  // namespace tsy

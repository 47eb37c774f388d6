#pragma once
// The thin bar over a font's glyph grid that says the font was repaired
// while it was opened: "Opened with N repairs", a button that shows the list
// and one that hides the bar. It asks nothing and blocks nothing.
#include <QFrame>
#include <QStringList>

class QLabel;
class QToolButton;
class QPushButton;

namespace tsy {

class TLoadRepairsBar : public QFrame {
  Q_OBJECT
public:
  // FileName is the font's file, for the list's caption.
  TLoadRepairsBar(const QString& FileName, const QStringList& Repairs, QWidget* Parent = nullptr);

  // "Opened with 1 repair", "Opened with 5 repairs".
  static QString Caption(qsizetype Count);

  const QStringList& Repairs() const { return FRepairs; }
  QLabel* Message() const { return FMessage; }
  QPushButton* ShowButton() const { return FShow; }
  QToolButton* HideButton() const { return FHide; }

  // The list, modally.
  void ShowRepairs();

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  QString FFileName;
  QStringList FRepairs;
  QLabel* FMessage;
  QPushButton* FShow;
  QToolButton* FHide;
};

}  // namespace tsy

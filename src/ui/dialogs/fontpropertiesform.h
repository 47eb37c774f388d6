#pragma once
// "Font Information": the summary values of maxp, head, hhea and OS/2 as the
// next save writes them, read only. The values are brought up to date by the
// manager before the dialog opens.
#include <QDialog>

class QLabel;
class QTreeWidget;

namespace tsy {

class TTrueTypeFont;

class TFontPropertiesForm : public QDialog {
  Q_OBJECT
 public:
  TFontPropertiesForm(const TTrueTypeFont& Font, const QString& FileName, const QString& UpdateError,
                      QWidget* Parent = nullptr);

  QLabel* FileLabel() const { return FFileLabel; }
  QTreeWidget* List() const { return FList; }

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void ShowFileName();
  QString FFileName;
  QLabel* FFileLabel;
  QTreeWidget* FList;
};

}  // namespace tsy

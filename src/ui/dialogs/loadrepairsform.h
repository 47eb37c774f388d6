#pragma once
// "Load Repairs": the list of what was found and repaired while a font was
// opened, one line each, to read, copy or keep as a text file. Opening a
// damaged font is worth knowing about before it is saved: a glyph loaded
// empty is saved empty.
#include <QDialog>
#include <QStringList>
#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace tsy {

class TLoadRepairsForm : public QDialog {
  Q_OBJECT
public:
  // FileName is the font's file, shown in the caption.
  TLoadRepairsForm(const QString& FileName, const QStringList& Repairs, QWidget* Parent = nullptr);

  // The list as it is copied and saved: one repair a line, each ended by a
  // line break.
  QString Text() const;
  QPlainTextEdit* List() const { return FList; }
  QPushButton* CopyButton() const { return FCopy; }
  QPushButton* SaveButton() const { return FSave; }

  // Writes Text() to FileName as a whole or not at all: an existing file is
  // replaced only once the new one is complete. False when it cannot be
  // written; the error is shown.
  bool SaveTo(const QString& FileName);

  // The file dialog of "Save As"; an empty result cancels. Replaceable for
  // tests.
  using TSaveName = std::function<QString(QWidget* Parent, const QString& Proposed)>;
  static TSaveName SetSaveNameDialog(TSaveName Dialog);

private:
  void CopyClicked();
  void SaveClicked();

  QString FFileName;
  QStringList FRepairs;
  QPlainTextEdit* FList;
  QPushButton* FCopy;
  QPushButton* FSave;
};

}  // namespace tsy

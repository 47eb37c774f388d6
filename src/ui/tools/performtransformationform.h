#pragma once
// The "Perform Transformation" window: a transformation program runs over a
// range of glyphs on a worker thread while this modal window shows how far
// it got. The font's windows do not read the font meanwhile; they are told
// once the run has ended.
#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "transform/transformprogram.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tsy {

class TTrueTypeFontManager;
class TTransformationThread;

class TPerformTransformationForm : public QDialog {
  Q_OBJECT
public:
  TPerformTransformationForm(TTrueTypeFontManager& Manager, const TTransformProgram& Program,
                             std::vector<int32_t> Range, QWidget* Parent = nullptr);
  ~TPerformTransformationForm() override;

  // Runs the window: accepted when the run completed, rejected after Cancel
  // or after a failure (closed with "Close").
  int exec() override;

  QString ErrorText() const { return FError; }
  QLabel* TextLabel() const { return FText; }
  QLabel* ErrorLabel() const { return FErrorLabel; }
  QProgressBar* Bar() const { return FBar; }
  QPushButton* CancelButton() const { return FCancel; }

  static QString FailureText() { return QStringLiteral("An exception occurred. The operation is cancelled."); }

protected:
  void reject() override;

private:
  void RestoreCursor();

  TTrueTypeFontManager& FManager;
  TTransformProgram FProgram;
  std::vector<int32_t> FRange;
  std::unique_ptr<TTransformationThread> FWorker;
  QString FError;
  bool FStop = false;
  bool FWorkerDone = false;
  bool FBusyCursor = false;
  QLabel* FText;
  QLabel* FErrorLabel;
  QProgressBar* FBar;
  QPushButton* FCancel;
};

}  // namespace tsy

#pragma once
// "Generating Contours": the tracing runs on a worker thread while this
// modal window shows its stage and percentage. "Cancel" stops the worker
// inside whatever stage it is in; the window closes with OK only when the
// worker hands over its contours.
#include <QDialog>
#include <memory>

#include "tracing/bitmaptracer.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tsy {

class TBitmapToContours;

class TGenerateContoursCancelForm : public QDialog {
  Q_OBJECT
public:
  TGenerateContoursCancelForm(TTracePixels Source, const TTraceOptions& Options, QWidget* Parent = nullptr);
  ~TGenerateContoursCancelForm() override;

  const TOutlineContours& Contours() const { return FContours; }
  // Whether the worker failed (the window then shows why and waits for Close).
  bool Failed() const { return FFailed; }
  QLabel* TextLabel() const { return FText; }
  QProgressBar* Bar() const { return FBar; }
  QPushButton* CancelButton() const { return FCancel; }

protected:
  // The worker starts when the window is shown.
  void showEvent(QShowEvent* Event) override;
  void reject() override;

private:
  void WorkerEnded(bool Delivered);

  TTracePixels FSource;
  TTraceOptions FOptions;
  std::unique_ptr<TBitmapToContours> FWorker;
  TOutlineContours FContours;
  QLabel* FText;
  QProgressBar* FBar;
  QPushButton* FCancel;
  bool FStarted = false, FEnded = false, FFailed = false;
};

}  // namespace tsy

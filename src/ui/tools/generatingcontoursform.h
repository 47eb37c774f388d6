#pragma once
// "Generating Contours": the tracing runs on a worker thread while this
// modal window shows its stage and percentage. "Cancel" stops the worker
// inside whatever stage it is in; the window closes with OK only when the
// worker hands over its contours.
#include <memory>

#include "tools/workerprogressform.h"
#include "tracing/bitmaptracer.h"

namespace tsy {

class TBitmapToContours;

class TGenerateContoursCancelForm : public TWorkerProgressForm {
  Q_OBJECT
public:
  TGenerateContoursCancelForm(TTracePixels Source, const TTraceOptions& Options, QWidget* Parent = nullptr);
  ~TGenerateContoursCancelForm() override;

  // Starts the tracing and runs the window until it ends; the pixels go to
  // the tracing, so the window runs once.
  int exec() override;

  const TOutlineContours& Contours() const { return FContours; }

protected:
  bool WorkerEnded(bool Completed) override;

private:
  TTracePixels FSource;
  TTraceOptions FOptions;
  std::unique_ptr<TBitmapToContours> FWorker;
  TOutlineContours FContours;
};

}  // namespace tsy

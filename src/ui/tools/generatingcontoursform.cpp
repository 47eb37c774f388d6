#include "tools/generatingcontoursform.h"

#include "thread/mythread.h"

namespace tsy {

// The tracing as a worker. It never touches a font: the contours go to the
// window, and the document manager adds them on the user interface's thread.
class TBitmapToContours : public TMyThread {
public:
  // The worker owns the pixels and lets them go once their grey levels are
  // taken: a large picture is not held beside the tracer's grids.
  TBitmapToContours(TTracePixels Source, const TTraceOptions& Options) : FSource(std::move(Source)), FOptions(Options) {}
  TOutlineContours Contours;

protected:
  void Run() override {
    TBitmapTracer tracer(FOptions, &StopRequest(),
                         [this](const std::string& Text, int Percent) { ReportProgress(Text, Percent); });
    try {
      Contours = tracer.Trace(std::move(FSource));
    } catch (const ETraceStopped&) {
      // Stopped on request: the terminated event follows, with no contours.
    }
  }

private:
  TTracePixels FSource;
  TTraceOptions FOptions;
};

TGenerateContoursCancelForm::TGenerateContoursCancelForm(TTracePixels Source, const TTraceOptions& Options,
                                                         QWidget* Parent)
    // Whatever went wrong inside, the user learns the one thing that helps:
    // this picture cannot be traced with these settings.
    : TWorkerProgressForm({.Title = QStringLiteral("Generating Contours"),
                           .MinimumWidth = 320,
                           .FailureText = QString::fromLatin1(ETraceTooComplex::kMessage),
                           .CancellingText = QString(),
                           .BusyCursor = false},
                          Parent),
      FSource(std::move(Source)),
      FOptions(Options) {
  setObjectName(QStringLiteral("GenerateContoursCancelForm"));
}

// Destroying the worker stops it and waits: nothing arrives afterwards.
TGenerateContoursCancelForm::~TGenerateContoursCancelForm() = default;

int TGenerateContoursCancelForm::exec() {
  FContours.clear();
  FWorker = std::make_unique<TBitmapToContours>(std::move(FSource), FOptions);
  return RunWorker(*FWorker);
}

bool TGenerateContoursCancelForm::WorkerEnded(bool Completed) {
  if (Completed) FContours = std::move(FWorker->Contours);
  return Completed;
}

}  // namespace tsy

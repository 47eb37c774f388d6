#include "tools/performtransformationform.h"

#include "document/fontmanager.h"
#include "document/transformglyphs.h"
#include "thread/mythread.h"

namespace tsy {

class TTransformationThread : public TMyThread {
public:
  TTransformationThread(TTrueTypeFontManager& Manager, const TTransformProgram& Program,
                        const std::vector<int32_t>& Range)
      : FManager(Manager), FProgram(Program), FRange(Range) {}

protected:
  void Run() override {
    TTransformRunEvents events;
    events.Progress = [this](int Percent) { ReportProgress("Transforming glyphs", Percent); };
    events.Stop = &StopRequest();
    RunTransformation(FManager, FProgram, FRange, events);
  }

private:
  TTrueTypeFontManager& FManager;
  const TTransformProgram& FProgram;
  const std::vector<int32_t>& FRange;
};

TPerformTransformationForm::TPerformTransformationForm(TTrueTypeFontManager& Manager, const TTransformProgram& Program,
                                                       std::vector<int32_t> Range, QWidget* Parent)
    : TWorkerProgressForm({.Title = QStringLiteral("Perform Transformation"),
                           .MinimumWidth = 380,
                           .FailureText = FailureText(),
                           .ShowErrorDetail = true},
                          Parent),
      FManager(Manager),
      FProgram(Program),
      FRange(std::move(Range)) {}

TPerformTransformationForm::~TPerformTransformationForm() = default;

int TPerformTransformationForm::exec() {
  FWorker = std::make_unique<TTransformationThread>(FManager, FProgram, FRange);
  // The worker changes the font: its windows leave it alone until the end.
  return RunWorker(*FWorker, &FManager);
}

}  // namespace tsy

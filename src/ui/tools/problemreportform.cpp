#include "tools/problemreportform.h"

#include "document/fontmanager.h"
#include "tools/problemreportthread.h"

namespace tsy {

QString TGenerateProblemReportForm::FailureText() {
  return QStringLiteral("An exception occurred. The operation is cancelled.");
}

TGenerateProblemReportForm::TGenerateProblemReportForm(TTrueTypeFontManager& Manager, TRecurReportList& ReportRoot,
                                                       QWidget* Parent, TRegistrySettings* Settings)
    : TWorkerProgressForm({.Title = QStringLiteral("Generating Font Validation Report"),
                           .MinimumWidth = 380,
                           .FailureText = FailureText(),
                           .CancellingText = QString()},
                          Parent),
      FManager(Manager),
      FThread(std::make_unique<TProblemReportGeneratorThread>(Manager, ReportRoot, Settings)) {}

// The worker stops and is waited for before the font is handed back.
TGenerateProblemReportForm::~TGenerateProblemReportForm() = default;

int TGenerateProblemReportForm::exec() { return RunWorker(*FThread, &FManager); }

bool TGenerateProblemReportForm::WorkerEnded(bool Completed) {
  // Back on the main thread with the font: selections and windows of the
  // repaired glyphs, and the history the repairs invalidated, also after a
  // cancel or a failure.
  FThread->Finish();
  if (Completed) FFixedCount = FThread->FixedCount();
  return Completed;
}

}  // namespace tsy

#pragma once
// "Generating Font Validation Report": the progress window of a validation
// run. The run works on a worker thread while this modal window shows its
// steps; "Cancel" (also Esc and the close box) asks the worker to stop and
// the window waits for it. After an error the button becomes "Close".
#include <QString>
#include <memory>

#include "tools/workerprogressform.h"

namespace tsy {

class TProblemReportGeneratorThread;
class TRecurReportList;
class TRegistrySettings;
class TTrueTypeFontManager;

class TGenerateProblemReportForm : public TWorkerProgressForm {
  Q_OBJECT
public:
  TGenerateProblemReportForm(TTrueTypeFontManager& Manager, TRecurReportList& ReportRoot, QWidget* Parent = nullptr,
                             TRegistrySettings* Settings = nullptr);
  ~TGenerateProblemReportForm() override;

  // Set the test switches and FixProblems (or one glyph) here before exec.
  TProblemReportGeneratorThread& Thread() { return *FThread; }

  // Starts the worker and runs the window until it ends: Accepted when the
  // run went to the end, Rejected after a cancel or an error. Either way the
  // windows of the font hear of every changed glyph before it returns.
  int exec() override;

  int FixedCount() const { return FFixedCount; }

  static QString FailureText();

protected:
  bool WorkerEnded(bool Completed) override;

private:
  TTrueTypeFontManager& FManager;
  std::unique_ptr<TProblemReportGeneratorThread> FThread;
  int FFixedCount = 0;
};

}  // namespace tsy

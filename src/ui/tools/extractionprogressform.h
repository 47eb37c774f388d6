#pragma once
// The "Progress" window of a collection extraction: the extraction runs on
// a worker thread while this modal window shows its steps. "Cancel" asks the
// worker to stop between members; the window closes when the worker ends.
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "tools/workerprogressform.h"

namespace tsy {

struct TExtractionJob {
  std::string FileName, Folder, Prefix;
  std::vector<bool> Selected;
  std::vector<std::string> Names;
};

class TExportFromTTCThread;

class TExtractionProgressForm : public TWorkerProgressForm {
  Q_OBJECT
public:
  explicit TExtractionProgressForm(TExtractionJob Job, QWidget* Parent = nullptr);
  ~TExtractionProgressForm() override;

  // Starts the worker and runs the window until it ends. Accepted when every
  // selected member was written, rejected after a cancel or an error.
  int exec() override;

  const std::vector<std::string>& Written() const { return FWritten; }

  // The text shown when the worker fails.
  static QString FailureText();

protected:
  bool WorkerEnded(bool Completed) override;

private:
  TExtractionJob FJob;
  std::unique_ptr<TExportFromTTCThread> FWorker;
  std::vector<std::string> FWritten;
};

}  // namespace tsy

#include "tools/extractionprogressform.h"

#include <exception>

#include "fontfile/collection.h"
#include "thread/mythread.h"

namespace tsy {

// The extraction as a worker: the collection is read and its members written
// on the worker thread; what was written is handed over when it ends.
class TExportFromTTCThread : public TMyThread {
public:
  explicit TExportFromTTCThread(const TExtractionJob& Job) : FJob(Job) {}
  std::vector<std::string> Written;

protected:
  void Run() override {
    TTrueTypeCollection collection;
    collection.Names = FJob.Names;
    collection.Selected = FJob.Selected;
    collection.StopRequested = [this] { return IsTerminated(); };
    collection.OnProgress = [this](const std::string& Text, int Percent) { ReportProgress(Text, Percent); };
    try {
      collection.Extract(FJob.FileName, FJob.Folder, FJob.Prefix);
    } catch (...) {
      Written = collection.Written;
      throw;
    }
    Written = collection.Written;
  }

private:
  TExtractionJob FJob;
};

QString TExtractionProgressForm::FailureText() { return QString::fromLatin1(TMyThread::kFailureText); }

TExtractionProgressForm::TExtractionProgressForm(TExtractionJob Job, QWidget* Parent)
    : TWorkerProgressForm({.Title = QStringLiteral("Extracting TrueType Fonts"),
                           .FailureText = FailureText(),
                           .FailureWaitsForClose = false,
                           .BusyCursor = false},
                          Parent),
      FJob(std::move(Job)) {}

// The worker stops and is waited for before the window goes.
TExtractionProgressForm::~TExtractionProgressForm() = default;

int TExtractionProgressForm::exec() {
  FWritten.clear();
  FWorker = std::make_unique<TExportFromTTCThread>(FJob);
  return RunWorker(*FWorker);
}

bool TExtractionProgressForm::WorkerEnded(bool Completed) {
  // What was written stays, also after a cancel or an error.
  FWritten = FWorker->Written;
  return Completed;
}

}  // namespace tsy

#include "tools/savefontprogressform.h"

#include <QFileInfo>
#include <QLabel>

#include "document/fontmanager.h"
#include "fontfile/truetypefont.h"
#include "fontfile/warnings.h"
#include "thread/mythread.h"

namespace tsy {

namespace {

TSaveFontProgressForm::TWriter& Writer() {
  static TSaveFontProgressForm::TWriter writer;
  return writer;
}

}  // namespace

// Catches what the write raises, so that the caller sees the real exception
// (a full disk, a missing folder) rather than a text.
class TSaveFontThread : public TMyThread {
 public:
  TSaveFontThread(TTrueTypeFontManager& Manager, const std::string& FileName)
      : FManager(Manager), FFileName(FileName) {}
  std::exception_ptr Error;
  std::vector<std::string> Notes;

 protected:
  void Run() override {
    // The notes are collected per thread: these are the write's own.
    TWarningCollector::Clear();
    try {
      if (Writer())
        Writer()(FManager, FFileName);
      else
        FManager.WriteFontFile(FFileName);
    } catch (...) {
      Error = std::current_exception();
    }
    Notes = TWarningCollector::Warnings();
    TWarningCollector::Clear();
  }

 private:
  TTrueTypeFontManager& FManager;
  const std::string& FFileName;
};

TSaveFontProgressForm::TWriter TSaveFontProgressForm::SetWriter(TWriter NewWriter) {
  TWriter previous = std::move(Writer());
  Writer() = std::move(NewWriter);
  return previous;
}

TSaveFontProgressForm::TSaveFontProgressForm(TTrueTypeFontManager& Manager, std::string FileName, QWidget* Parent)
    : TWorkerProgressForm({.Title = QStringLiteral("Save"),
                           .FailureWaitsForClose = false,
                           .CanCancel = false,
                           .ShowAfterMs = kShowAfterMs,
                           .Busy = true},
                          Parent),
      FManager(Manager),
      FFileName(std::move(FileName)) {
  TextLabel()->setText(QStringLiteral("Saving %1").arg(QFileInfo(QString::fromStdString(FFileName)).fileName()));
}

TSaveFontProgressForm::~TSaveFontProgressForm() = default;

void TSaveFontProgressForm::Write() {
  FWorker = std::make_unique<TSaveFontThread>(FManager, FFileName);
  // The worker reads the font while it writes: its windows leave it alone.
  RunWorker(*FWorker, &FManager);
  if (FWorker->Error) std::rethrow_exception(FWorker->Error);
  FNotes = std::move(FWorker->Notes);
}

}  // namespace tsy

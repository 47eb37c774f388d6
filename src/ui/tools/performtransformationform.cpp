#include "tools/performtransformationform.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <atomic>

#include "document/fontmanager.h"
#include "document/transformglyphs.h"
#include "thread/mythread.h"

namespace tsy {

class TTransformationThread : public TMyThread {
public:
  TTransformationThread(TTrueTypeFontManager& Manager, const TTransformProgram& Program,
                        const std::vector<int32_t>& Range)
      : FManager(Manager), FProgram(Program), FRange(Range) {}
  void RequestStop() {
    FStop = true;
    Terminate();
  }

protected:
  void Run() override {
    TTransformRunEvents events;
    events.Progress = [this](int Percent) { ReportProgress("Transforming glyphs", Percent); };
    events.Stop = &FStop;
    RunTransformation(FManager, FProgram, FRange, events);
  }

private:
  TTrueTypeFontManager& FManager;
  const TTransformProgram& FProgram;
  const std::vector<int32_t>& FRange;
  std::atomic<bool> FStop{false};
};

TPerformTransformationForm::TPerformTransformationForm(TTrueTypeFontManager& Manager, const TTransformProgram& Program,
                                                       std::vector<int32_t> Range, QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FManager(Manager),
      FProgram(Program),
      FRange(std::move(Range)) {
  setWindowTitle(QStringLiteral("Perform Transformation"));
  auto* layout = new QVBoxLayout(this);
  FText = new QLabel(this);
  FText->setMinimumWidth(380);
  FErrorLabel = new QLabel(this);
  FErrorLabel->setWordWrap(true);
  FErrorLabel->hide();
  FBar = new QProgressBar(this);
  FBar->setRange(0, 100);
  FCancel = new QPushButton(QStringLiteral("Cancel"), this);
  layout->addWidget(FText);
  layout->addWidget(FBar);
  layout->addWidget(FErrorLabel);
  layout->addWidget(FCancel, 0, Qt::AlignRight);
  connect(FCancel, &QPushButton::clicked, this, [this] {
    if (FWorkerDone) {
      QDialog::reject();
      return;
    }
    FStop = true;
    if (FWorker) FWorker->RequestStop();
    FCancel->setEnabled(false);
    FText->setText(QStringLiteral("Cancelling operation..."));
  });
}

TPerformTransformationForm::~TPerformTransformationForm() = default;

int TPerformTransformationForm::exec() {
  FWorker = std::make_unique<TTransformationThread>(FManager, FProgram, FRange);
  FWorker->OnProgress = [this](const std::string& Text, int Percent) {
    if (FWorkerDone) return;
    const QString text = QString::fromStdString(Text);
    if (FText->text() != text) FText->setText(text);
    FBar->setValue(Percent);
  };
  auto ended = [this](bool Completed) {
    FWorkerDone = true;
    FWorker->Wait();
    if (Completed && !FStop)
      accept();
    else
      QDialog::reject();
  };
  FWorker->OnDone = [ended](TMyThread&) { ended(true); };
  FWorker->OnTerminated = [ended](TMyThread&) { ended(false); };
  FWorker->OnFailed = [this](TMyThread&, const std::string& Error) {
    FWorkerDone = true;
    FWorker->Wait();
    FError = QString::fromStdString(Error.empty() ? std::string("Unknown error") : Error);
    RestoreCursor();
    FText->setText(FailureText());
    FBar->setValue(100);
    FErrorLabel->setText(FError);
    FErrorLabel->show();
    FCancel->setText(QStringLiteral("Close"));
    FCancel->setEnabled(true);
  };
  // The worker changes the font: its windows leave it alone until the end.
  FManager.SetFontOwnedByWorker(true);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FBusyCursor = true;
  FWorker->Start();
  const int result = QDialog::exec();
  if (!FWorkerDone) {
    FWorker->RequestStop();
    FWorker->Wait();
  }
  FManager.SetFontOwnedByWorker(false);
  RestoreCursor();
  return result;
}

void TPerformTransformationForm::RestoreCursor() {
  if (!FBusyCursor) return;
  FBusyCursor = false;
  QApplication::restoreOverrideCursor();
}

void TPerformTransformationForm::reject() { FCancel->click(); }

}  // namespace tsy

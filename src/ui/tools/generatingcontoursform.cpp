#include "tools/generatingcontoursform.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "thread/mythread.h"

namespace tsy {

// The tracing as a worker. It never touches a font: the contours go to the
// window, and the document manager adds them on the user interface's thread.
class TBitmapToContours : public TMyThread {
public:
  TBitmapToContours(const TTracePixels& Source, const TTraceOptions& Options) : FSource(Source), FOptions(Options) {}
  TOutlineContours Contours;

protected:
  void Run() override {
    TBitmapTracer tracer(FOptions, &StopRequest(),
                         [this](const std::string& Text, int Percent) { ReportProgress(Text, Percent); });
    try {
      Contours = tracer.Trace(FSource);
    } catch (const ETraceStopped&) {
      // Stopped on request: the terminated event follows, with no contours.
    }
  }

private:
  const TTracePixels& FSource;
  TTraceOptions FOptions;
};

TGenerateContoursCancelForm::TGenerateContoursCancelForm(TTracePixels Source, const TTraceOptions& Options,
                                                         QWidget* Parent)
    : QDialog(Parent), FSource(std::move(Source)), FOptions(Options) {
  setWindowTitle(QStringLiteral("Generating Contours"));
  setObjectName(QStringLiteral("GenerateContoursCancelForm"));
  auto* layout = new QVBoxLayout(this);
  FText = new QLabel(this);
  FText->setMinimumWidth(320);
  FBar = new QProgressBar(this);
  FBar->setRange(0, 100);
  FCancel = new QPushButton(QStringLiteral("Cancel"), this);
  layout->addWidget(FText);
  layout->addWidget(FBar);
  layout->addWidget(FCancel, 0, Qt::AlignRight);
  connect(FCancel, &QPushButton::clicked, this, [this] {
    if (FEnded) {
      QDialog::reject();
      return;
    }
    if (FWorker) FWorker->Terminate();
    FCancel->setEnabled(false);
  });
}

// Destroying the worker stops it and waits: nothing arrives afterwards.
TGenerateContoursCancelForm::~TGenerateContoursCancelForm() = default;

void TGenerateContoursCancelForm::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (FStarted) return;
  FStarted = true;
  FWorker = std::make_unique<TBitmapToContours>(FSource, FOptions);
  FWorker->OnProgress = [this](const std::string& Text, int Percent) {
    FText->setText(QString::fromStdString(Text));
    FBar->setValue(Percent);
  };
  FWorker->OnDone = [this](TMyThread&) { WorkerEnded(true); };
  FWorker->OnTerminated = [this](TMyThread&) { WorkerEnded(false); };
  FWorker->OnFailed = [this](TMyThread&, const std::string&) {
    // Whatever went wrong inside, the user learns the one thing that helps:
    // this picture cannot be traced with these settings.
    FFailed = true;
    FText->setText(QString::fromLatin1(ETraceTooComplex::kMessage));
    FBar->setValue(100);
    FEnded = true;
    FWorker->Wait();
    FCancel->setText(QStringLiteral("Close"));
    FCancel->setEnabled(true);
  };
  FWorker->Start();
}

void TGenerateContoursCancelForm::WorkerEnded(bool Delivered) {
  FEnded = true;
  FWorker->Wait();
  if (Delivered) {
    FContours = std::move(FWorker->Contours);
    accept();
  } else {
    QDialog::reject();
  }
}

void TGenerateContoursCancelForm::reject() {
  // Escape and the close box cancel like the button; the window stays until
  // the worker has stopped.
  if (FEnded) {
    QDialog::reject();
    return;
  }
  FCancel->click();
}

}  // namespace tsy

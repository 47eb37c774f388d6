#include "tools/problemreportform.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/fontmanager.h"
#include "tools/problemreportthread.h"

namespace tsy {

QString TGenerateProblemReportForm::FailureText() {
  return QStringLiteral("An exception occurred. The operation is cancelled.");
}

TGenerateProblemReportForm::TGenerateProblemReportForm(TTrueTypeFontManager& Manager, TRecurReportList& ReportRoot,
                                                       QWidget* Parent, TRegistrySettings* Settings)
    : QDialog(Parent),
      FManager(Manager),
      FThread(std::make_unique<TProblemReportGeneratorThread>(Manager, ReportRoot, Settings)) {
  setWindowTitle(QStringLiteral("Generating Font Validation Report"));
  auto* layout = new QVBoxLayout(this);
  FText = new QLabel(this);
  FText->setMinimumWidth(380);
  FBar = new QProgressBar(this);
  FBar->setRange(0, 100);
  FCancel = new QPushButton(QStringLiteral("Cancel"), this);
  layout->addWidget(FText);
  layout->addWidget(FBar);
  layout->addWidget(FCancel, 0, Qt::AlignRight);
  connect(FCancel, &QPushButton::clicked, this, &TGenerateProblemReportForm::CancelClicked);
}

TGenerateProblemReportForm::~TGenerateProblemReportForm() {
  // Never leave with the worker still holding the font.
  FThread.reset();
  FManager.SetFontOwnedByWorker(false);
  if (FBusyCursor) QApplication::restoreOverrideCursor();
}

int TGenerateProblemReportForm::exec() {
  FThread->OnProgress = [this](const std::string& Text, int Percent) {
    Progress(QString::fromStdString(Text), Percent);
  };
  FThread->OnDone = [this](TMyThread&) {
    WorkerEnded();
    FFixedCount = FThread->FixedCount();
    accept();
  };
  FThread->OnTerminated = [this](TMyThread&) {
    WorkerEnded();
    QDialog::reject();
  };
  FThread->OnFailed = [this](TMyThread&, const std::string& Error) {
    WorkerEnded();
    FError = QString::fromStdString(Error);
    FFinished = true;
    FText->setText(FailureText());
    FBar->setValue(100);
    FCancel->setText(QStringLiteral("Close"));
    FCancel->setEnabled(true);
  };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FBusyCursor = true;
  FManager.SetFontOwnedByWorker(true);
  FThread->Start();
  return QDialog::exec();
}

void TGenerateProblemReportForm::WorkerEnded() {
  if (FWorkerEnded) return;
  FWorkerEnded = true;
  FThread->Wait();
  FManager.SetFontOwnedByWorker(false);
  if (FBusyCursor) {
    QApplication::restoreOverrideCursor();
    FBusyCursor = false;
  }
  // Back on the main thread with the font: selections and windows of the
  // repaired glyphs, and the history the repairs invalidated.
  FThread->Finish();
}

void TGenerateProblemReportForm::Progress(const QString& Text, int Percent) {
  if (FText->text() != Text) FText->setText(Text);
  FBar->setValue(Percent);
}

void TGenerateProblemReportForm::CancelClicked() {
  if (FFinished) {
    QDialog::reject();
    return;
  }
  FThread->Terminate();
  FCancel->setEnabled(false);
}

void TGenerateProblemReportForm::reject() {
  // Esc and the close box act as Cancel; the window stays until the worker
  // has stopped.
  if (FFinished || FWorkerEnded) {
    QDialog::reject();
    return;
  }
  if (FCancel->isEnabled()) CancelClicked();
}

}  // namespace tsy

/*
 * Runs a worker thread behind a modal dialog. RunWorker wires the worker's progress, done,
 * terminated and failed callbacks to the dialog, hands the font to the worker, starts it, then
 * waits in a short local loop, in the dialog's own loop, or both. The three end callbacks all go
 * through Ended, which quits the short wait, waits for the worker, hands font and cursor back
 * through HandBack and lets WorkerEnded choose accept or reject. FWorkerDone, FStopRequested and
 * FFailed are shared by the callbacks, the Cancel handler and RunWorker, which resets them at each
 * start.
 */
#include "tools/workerprogressform.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/fontmanager.h"
#include "thread/mythread.h"

namespace tsy {

TWorkerProgressForm::TWorkerProgressForm(TWorkerProgressStyle Style, QWidget* Parent)
    : QDialog(Parent, Style.BusyCursor ? Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint : Qt::Dialog),
      FStyle(std::move(Style)) {
  setWindowTitle(FStyle.Title);
  auto* layout = new QVBoxLayout(this);
  FText = new QLabel(this);
  FText->setMinimumWidth(FStyle.MinimumWidth);
  FBar = new QProgressBar(this);
  // A range of 0..0 makes QProgressBar show a moving busy bar; 0..100 takes the worker's Percent
  // as is.
  FBar->setRange(0, FStyle.Busy ? 0 : 100);
  FErrorLabel = new QLabel(this);
  FErrorLabel->setWordWrap(true);
  FErrorLabel->hide();
  FCancel = new QPushButton(QStringLiteral("Cancel"), this);
  if (!FStyle.CanCancel) {
    FCancel->setEnabled(false);
    FCancel->hide();
  }
  // Without captions FDetail stays null, which is why OnProgress checks it before splitting the
  // text.
  if (FStyle.TextCaption.isEmpty() && FStyle.DetailCaption.isEmpty()) {
    layout->addWidget(FText);
  } else {
    auto* lines = new QGridLayout;
    // The caption label is added even when TextCaption is empty, so the step and the detail line
    // up in column 1.
    lines->addWidget(new QLabel(FStyle.TextCaption, this), 0, 0);
    lines->addWidget(FText, 0, 1);
    if (!FStyle.DetailCaption.isEmpty()) {
      FDetail = new QLabel(this);
      lines->addWidget(new QLabel(FStyle.DetailCaption, this), 1, 0);
      lines->addWidget(FDetail, 1, 1);
    }
    lines->setColumnStretch(1, 1);
    layout->addLayout(lines);
  }
  layout->addWidget(FBar);
  layout->addWidget(FErrorLabel);
  layout->addWidget(FCancel, 0, Qt::AlignRight);
  connect(FCancel, &QPushButton::clicked, this, [this] {
    if (FWorkerDone) {
      // After a failure the button reads "Close".
      QDialog::reject();
      return;
    }
    // Set before the stop request so that later progress reports are dropped and Ended never
    // counts the run as completed.
    FStopRequested = true;
    if (FWorker) RequestStop(*FWorker);
    // While disabled, reject() ignores Esc and the close box until Ended turns the button into
    // "Close".
    FCancel->setEnabled(false);
    if (!FStyle.CancellingText.isEmpty()) FText->setText(FStyle.CancellingText);
  });
}

// HandBack clears FOwner and FBusyCursor as it goes, so calling it again here after a finished run
// does nothing.
TWorkerProgressForm::~TWorkerProgressForm() { HandBack(); }

void TWorkerProgressForm::RequestStop(TMyThread& Worker) { Worker.Terminate(); }

int TWorkerProgressForm::RunWorker(TMyThread& Worker, TTrueTypeFontManager* Owner) {
  FWorker = &Worker;
  FOwner = Owner;
  // Reset on each call so one form can run several workers in turn.
  FStopRequested = FWorkerDone = FFailed = false;
  FError.clear();
  Worker.OnProgress = [this](const std::string& Text, int Percent) {
    // After a stop or an end, late reports would overwrite the cancelling or failure text.
    if (FStopRequested || FWorkerDone) return;
    QString text = QString::fromStdString(Text);
    if (FDetail) {
      // With a detail label, "Glyph 12\nkerning" shows "Glyph 12" on the step line and "kerning"
      // below; text without a line break clears the detail.
      const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'));
      const QString detail = lineBreak < 0 ? QString() : text.mid(lineBreak + 1);
      if (lineBreak >= 0) text.truncate(lineBreak);
      if (FDetail->text() != detail) FDetail->setText(detail);
    }
    if (FText->text() != text) FText->setText(text);
    FBar->setValue(Percent);
  };
  Worker.OnDone = [this](TMyThread&) { Ended(true, false); };
  Worker.OnTerminated = [this](TMyThread&) { Ended(false, false); };
  Worker.OnFailed = [this](TMyThread&, const std::string& Error) {
    // An empty error becomes "Unknown error", so the error label is never shown blank.
    FError = QString::fromStdString(Error.empty() ? std::string("Unknown error") : Error);
    Ended(false, true);
  };
  // The font is marked before Start, so the worker never runs while the font's own windows may
  // still change it.
  if (FOwner) FOwner->SetFontOwnedByWorker(true);
  if (FStyle.BusyCursor) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FBusyCursor = true;
  }
  Worker.Start();
  if (FStyle.ShowAfterMs > 0) {
    // Quick work ends here, and the window is never seen.
    QEventLoop wait;
    FWaitLoop = &wait;
    QTimer::singleShot(FStyle.ShowAfterMs, &wait, &QEventLoop::quit);
    // Ended quits this loop early through FWaitLoop; the timer is parented to the loop and goes
    // with it.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    FWaitLoop = nullptr;
  }
  // Work that ended during the wait skips exec, unless a failure must wait for Close: with
  // ShowAfterMs 500 and work done after 100 ms, Ended has already called accept, and result()
  // returns Accepted without the window ever showing.
  const bool endedUnseen = FWorkerDone && !(FFailed && FStyle.FailureWaitsForClose);
  const int result = endedUnseen ? QDialog::result() : QDialog::exec();
  // exec returned while the worker still runs, so the dialog was closed without Ended.
  if (!FWorkerDone) {
    // Closed from outside while the work runs: it stops before anything else.
    Worker.Terminate();
    RequestStop(Worker);
    // The worker is waited for before HandBack, so the font is returned only once the thread has
    // stopped.
    Worker.Wait();
    FWorkerDone = true;
  }
  HandBack();
  FWorker = nullptr;
  return result;
}

void TWorkerProgressForm::HandBack() {
  if (FOwner) {
    FOwner->SetFontOwnedByWorker(false);
    FOwner = nullptr;
  }
  if (FBusyCursor) {
    FBusyCursor = false;
    QApplication::restoreOverrideCursor();
  }
}

void TWorkerProgressForm::Ended(bool Completed, bool Failed) {
  FWorkerDone = true;
  if (FWaitLoop) FWaitLoop->quit();
  // Joining here comes before HandBack and WorkerEnded, so neither runs while the thread still
  // touches the font.
  FWorker->Wait();
  HandBack();
  // Completed counts only when there was neither a stop request nor a failure.
  const bool accepted = WorkerEnded(Completed && !FStopRequested && !Failed);
  if (!Failed) {
    if (accepted)
      accept();
    else
      QDialog::reject();
    return;
  }
  FFailed = true;
  FText->setText(FStyle.FailureText);
  FBar->setValue(100);
  if (FStyle.ShowErrorDetail) {
    FErrorLabel->setText(FError);
    FErrorLabel->show();
    // The window was sized without the detail; it grows to show every line
    // of the wrapped text instead of cutting it off.
    layout()->activate();
    // activate() applies the label's new size hint before adjustSize() computes the window size.
    adjustSize();
  }
  if (!FStyle.FailureWaitsForClose) {
    QDialog::reject();
    return;
  }
  // The button is enabled again, so Esc and the close box click it, and the handler sees
  // FWorkerDone and rejects.
  FCancel->setText(QStringLiteral("Close"));
  FCancel->setEnabled(true);
  FCancel->show();
}

// While Cancel is disabled (no CanCancel, or a stop already requested), Esc and the close box are
// ignored.
void TWorkerProgressForm::reject() {
  // Escape and the close box act as the button: the window stays until the
  // worker has stopped.
  if (FCancel->isEnabled()) FCancel->click();
}

}  // namespace tsy

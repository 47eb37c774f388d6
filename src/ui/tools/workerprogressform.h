#pragma once
// The modal progress window of a worker: a text line, a progress bar and
// "Cancel" while the work runs on its own thread. Cancel (also Esc and the
// close box) asks the worker to stop and the window stays until it has; the
// window closes accepted when the work went to its end. After a failure the
// window either closes at once or shows the failure and waits for "Close".
// While the worker changes a font, that font's windows leave it alone: the
// window hands the font to the worker and takes it back before anything of
// the end is done.
#include <QDialog>
#include <QString>

class QEventLoop;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tsy {

class TMyThread;
class TTrueTypeFontManager;

struct TWorkerProgressStyle {
  QString Title;
  int MinimumWidth = 360;
  // The text that replaces the step after a failure.
  QString FailureText;
  // The window stays with the failure (and "Close") instead of closing.
  bool FailureWaitsForClose = true;
  // The worker's own error text under the bar after a failure.
  bool ShowErrorDetail = false;
  // Shown while the worker stops; empty keeps the last step.
  QString CancellingText = QStringLiteral("Cancelling operation...");
  // An hourglass while the worker runs, and no system menu.
  bool BusyCursor = true;
  // Captions in front of the step and of a second line under it; with a
  // second caption, what a report says after its first line break goes on
  // that second line. Without captions the window has its one text line.
  QString TextCaption;
  QString DetailCaption;
  // Without Cancel: the work cannot stop halfway (Esc and the close box do
  // nothing while it runs).
  bool CanCancel = true;
  // The window shows only when the work runs longer than this; work that
  // ends sooner never shows it. The other windows repaint meanwhile, but take
  // no input.
  int ShowAfterMs = 0;
  // A moving bar, for work that cannot say how far it is.
  bool Busy = false;
};

class TWorkerProgressForm : public QDialog {
  Q_OBJECT
public:
  ~TWorkerProgressForm() override;

  // The worker's error text, empty when none.
  QString ErrorText() const { return FError; }
  // The worker failed and the window shows it.
  bool Failed() const { return FFailed; }
  QLabel* TextLabel() const { return FText; }
  // The second line; null without a DetailCaption.
  QLabel* DetailLabel() const { return FDetail; }
  QLabel* ErrorLabel() const { return FErrorLabel; }
  QProgressBar* Bar() const { return FBar; }
  QPushButton* CancelButton() const { return FCancel; }

protected:
  TWorkerProgressForm(TWorkerProgressStyle Style, QWidget* Parent);

  // Starts Worker and runs the window until it ends. Owner: the manager of
  // the font the worker changes, or null when it only reads a snapshot.
  int RunWorker(TMyThread& Worker, TTrueTypeFontManager* Owner = nullptr);
  // On the main thread once the worker has been waited for and the font is
  // back: Completed is true when the work went to its end without a stop
  // request. Returns whether the window closes accepted.
  virtual bool WorkerEnded(bool Completed) { return Completed; }
  // The stop request; the default is the worker's own.
  virtual void RequestStop(TMyThread& Worker);
  bool StopRequested() const { return FStopRequested; }

  void reject() override;

private:
  void Ended(bool Completed, bool Failed);
  void HandBack();

  TWorkerProgressStyle FStyle;
  TMyThread* FWorker = nullptr;
  TTrueTypeFontManager* FOwner = nullptr;
  QString FError;
  bool FStopRequested = false;
  bool FWorkerDone = false;
  bool FFailed = false;
  bool FBusyCursor = false;
  QEventLoop* FWaitLoop = nullptr;
  QLabel* FText;
  QLabel* FDetail = nullptr;
  QLabel* FErrorLabel;
  QProgressBar* FBar;
  QPushButton* FCancel;
};

}  // namespace tsy

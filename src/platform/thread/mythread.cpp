/*
 * Runs Run on a QThread and carries its reports and its ending back to the creating thread as
 * queued calls on FReceiver. On the worker, ReportProgress keeps only the latest report under
 * FProgressMutex and queues at most one timer at a time, which calls DeliverPendingProgress when
 * the rest of kProgressInterval has passed. Execute catches whatever Run throws and queues one
 * ending call. FTerminated is shared: Terminate or the destructor sets it, the work reads it, and
 * the creating thread checks it again before handing anything out.
 */
#include "thread/mythread.h"

#include <QMetaObject>
#include <QTimer>
#include <exception>

namespace tsy {

TMyThread::TMyThread() : FReceiver(std::make_unique<QObject>()) {}

TMyThread::~TMyThread() {
  FTerminated = true;
  Wait();
  // Deliveries still queued go with the receiver.
  FReceiver.reset();
}

// A running worker is not started twice; a finished one is joined first, so its QThread can be
// replaced and the stop request cleared.
void TMyThread::Start() {
  if (IsRunning()) return;
  Wait();
  FTerminated = false;
  FThread.reset(QThread::create([this] { Execute(); }));
  FThread->start();
}

void TMyThread::Wait() {
  if (FThread) FThread->wait();
}

template <class F>
void TMyThread::Deliver(F&& Call) {
  QMetaObject::invokeMethod(FReceiver.get(), std::forward<F>(Call), Qt::QueuedConnection);
}

void TMyThread::ReportProgress(const std::string& Text, int Percent) {
  if (FTerminated) return;
  std::lock_guard lock(FProgressMutex);
  FPendingText = Text;
  FPendingPercent = Percent;
  FHasPending = true;
  // A delivery already queued will pick up the values just stored, so nothing more is queued.
  if (FDeliveryQueued) return;
  FDeliveryQueued = true;
  using namespace std::chrono;
  const auto since = steady_clock::now() - FLastDelivery;
  // The rest of the interval since the last delivery: 20 ms since gives a wait of 30, and 60 ms
  // since gives 0.
  const int wait = since >= kProgressInterval ? 0 : int(duration_cast<milliseconds>(kProgressInterval - since).count());
  Deliver([this, wait] { QTimer::singleShot(wait, FReceiver.get(), [this] { DeliverPendingProgress(); }); });
}

void TMyThread::DeliverPendingProgress() {
  std::string text;
  int percent = 0;
  {
    std::lock_guard lock(FProgressMutex);
    FDeliveryQueued = false;
    if (!FHasPending) return;
    FHasPending = false;
    text = std::move(FPendingText);
    percent = FPendingPercent;
    FLastDelivery = std::chrono::steady_clock::now();
  }
  if (FTerminated) return;
  FText = text;
  FPercent = percent;
  if (OnProgress) OnProgress(FText, FPercent);
}

void TMyThread::Execute() {
  std::string error;
  bool failed = false;
  try {
    Run();
  } catch (const std::exception& e) {
    failed = true;
    error = e.what();
  } catch (...) {
    failed = true;
    error = "Unknown error";
  }
  if (failed) {
    // A failing worker still ends: the window waiting for it must close.
    Deliver([this, error] {
      {
        std::lock_guard lock(FProgressMutex);
        FHasPending = false;  // no older report may follow the failure's
      }
      FText = kFailureText;
      FPercent = 100;
      if (OnProgress) OnProgress(FText, FPercent);
      if (OnFailed) OnFailed(*this, error);
    });
  } else if (FTerminated) {
    Deliver([this] {
      if (OnTerminated) OnTerminated(*this);
    });
  } else {
    Deliver([this] {
      if (FTerminated) {
        if (OnTerminated) OnTerminated(*this);
      } else {
        DeliverPendingProgress();  // the last report, not one from 50 ms before
        if (OnDone) OnDone(*this);
      }
    });
  }
}

}  // namespace tsy

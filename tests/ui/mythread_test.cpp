// Worker threads: events arrive on the creating thread, exactly one ending
// event follows a start, and a failing worker still ends.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <stdexcept>

#include "thread/mythread.h"

namespace tsy {
namespace {

// Reports three steps and then, by its mode, returns, throws or waits until told to stop.
class TScriptedWorker : public TMyThread {
public:
  enum TMode { Finish, WaitForStop, Fail };
  explicit TScriptedWorker(TMode Mode) : FMode(Mode) {}

protected:
  void Run() override {
    // Percents 30, 60 and 90; the last is what Percent() gives after a finish.
    for (int i = 1; i <= 3; ++i) ReportProgress("step " + std::to_string(i), i * 30);
    if (FMode == Fail) throw std::runtime_error("disk full");
    // Polls the stop flag every millisecond, so only Terminate ends this mode.
    if (FMode == WaitForStop)
      while (!IsTerminated()) QThread::msleep(1);
  }

private:
  TMode FMode;
};

// What the watched worker delivered; each start should give exactly one ending, summed by Endings.
struct TEvents {
  std::vector<std::string> Progress;
  int Done = 0, Terminated = 0, Failed = 0;
  std::string Error;
  bool OffThread = false;
  int Endings() const { return Done + Terminated + Failed; }
};

// main is the thread calling Watch; any handler run on another thread sets OffThread.
void Watch(TMyThread& W, TEvents& E) {
  const QThread* main = QThread::currentThread();
  auto check = [&E, main] { E.OffThread |= QThread::currentThread() != main; };
  W.OnProgress = [&E, check](const std::string& Text, int) {
    check();
    E.Progress.push_back(Text);
  };
  W.OnDone = [&E, check](TMyThread&) { check(), ++E.Done; };
  W.OnTerminated = [&E, check](TMyThread&) { check(), ++E.Terminated; };
  W.OnFailed = [&E, check](TMyThread&, const std::string& Error) {
    check();
    ++E.Failed;
    E.Error = Error;
  };
}

// Runs the event loop until Condition holds or 10 seconds pass, so a missing event fails the
// checks instead of hanging.
void ProcessUntil(const std::function<bool()>& Condition) {
  QElapsedTimer t;
  t.start();
  while (!Condition() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(MyThread, EndingEventsOnTheCreatingThread) {
  {
    TScriptedWorker w(TScriptedWorker::Finish);
    TEvents e;
    Watch(w, e);
    w.Start();
    ProcessUntil([&] { return e.Endings() > 0; });
    // One more pass, so a second queued ending would be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(e.Done, 1);
    EXPECT_EQ(e.Endings(), 1);
    // Reports made within moments of each other arrive as the latest one.
    ASSERT_FALSE(e.Progress.empty());
    EXPECT_EQ(e.Progress.back(), "step 3");
    EXPECT_EQ(w.Percent(), 90);
    EXPECT_FALSE(e.OffThread);
  }
  {
    TScriptedWorker w(TScriptedWorker::WaitForStop);
    TEvents e;
    Watch(w, e);
    w.Start();
    // Waits for the last report, so the worker is in its wait loop when told to stop.
    ProcessUntil([&] { return !e.Progress.empty() && e.Progress.back() == "step 3"; });
    w.Terminate();
    ProcessUntil([&] { return e.Endings() > 0; });
    EXPECT_EQ(e.Terminated, 1);
    EXPECT_EQ(e.Endings(), 1);
  }
  {
    TScriptedWorker w(TScriptedWorker::Fail);
    TEvents e;
    Watch(w, e);
    w.Start();
    ProcessUntil([&] { return e.Endings() > 0; });
    EXPECT_EQ(e.Failed, 1);
    EXPECT_EQ(e.Endings(), 1);
    EXPECT_EQ(e.Error, "disk full");
    EXPECT_EQ(w.Text(), TMyThread::kFailureText);
  }
}

// A worker that reports per glyph: the window hears of it at most every
// 50 ms, in order, and last of all the final report.
TEST(MyThread, ProgressComesAtMostEveryIntervalAndEndsWithTheLastReport) {
  class TPerGlyph : public TMyThread {
  protected:
    void Run() override {
      // 20000 reports with a 20 ms pause every 1000, so the run lasts at least 400 ms; the percent
      // i / 200 reaches 100.
      for (int i = 1; i <= 20000; ++i) {
        ReportProgress("glyph " + std::to_string(i), i / 200);
        if (i % 1000 == 0) QThread::msleep(20);
      }
    }
  } w;
  TEvents e;
  Watch(w, e);
  QElapsedTimer clock;
  clock.start();
  w.Start();
  ProcessUntil([&] { return e.Endings() > 0; });
  const qint64 elapsed = clock.elapsed();
  EXPECT_EQ(e.Done, 1);
  ASSERT_FALSE(e.Progress.empty());
  EXPECT_EQ(e.Progress.back(), "glyph 20000");
  // At most one delivery per 50 ms of run time, with two to spare.
  EXPECT_LE(qint64(e.Progress.size()), elapsed / 50 + 2) << elapsed << " ms";
  for (size_t k = 1; k < e.Progress.size(); ++k)
    EXPECT_LT(std::stoi(e.Progress[k - 1].substr(6)), std::stoi(e.Progress[k].substr(6)));
}

TEST(MyThread, DestroyedWhileRunningDeliversNothing) {
  TEvents e;
  {
    TScriptedWorker w(TScriptedWorker::WaitForStop);
    Watch(w, e);
    w.Start();
    // Gives the worker time to start and report before the scope destroys it.
    QThread::msleep(20);
  }
  QCoreApplication::processEvents();
  // Neither an ending nor a queued report arrives once the worker is gone.
  EXPECT_EQ(e.Endings(), 0);
  EXPECT_TRUE(e.Progress.empty());
}

}  // namespace
}  // namespace tsy

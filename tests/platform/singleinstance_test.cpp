// Handing files to a running instance over the local socket.
#include "instance/singleinstance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <thread>

namespace tsy {
namespace {

QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "tsyplatform_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  return app ? *app : *QCoreApplication::instance();
}

QString ServerName(const char* Test) {
  return QStringLiteral("tessary-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(Test);
}

// Runs Work on another thread while this one serves the events.
template <class F>
void WhileServing(F Work) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    Work();
    done = true;
  });
  QElapsedTimer timer;
  timer.start();
  while (!done && timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  worker.join();
  QCoreApplication::processEvents();
}

// The listener answers a name before its hand-over to this thread arrives:
// serve events until Count names are in (or five seconds have passed).
void WaitForFiles(const QStringList& Received, qsizetype Count) {
  QElapsedTimer timer;
  timer.start();
  while (Received.size() < Count && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(SingleInstance, HandsOverWholeAbsolutePathsInOrder) {
  App();
  const QString server = ServerName("order");
  TSingleInstance running(server);
  ASSERT_TRUE(running.Listen());
  QStringList received;
  QObject::connect(&running, &TSingleInstance::fileReceived, [&](const QString& Name) { received.append(Name); });
  // A second instance cannot take the name while the first one lives.
  TSingleInstance second(server);
  EXPECT_FALSE(second.Listen());

  // Longer than the 255 characters a length byte could carry.
  const QString longName = "/fonts/" + QString(300, QLatin1Char('n')) + "\u00e9.ttf";
  bool handed = false;
  WhileServing([&] { handed = TSingleInstance::HandOver(server, {"relative/a.ttf", longName}); });
  EXPECT_TRUE(handed);
  WaitForFiles(received, 2);
  EXPECT_EQ(received, QStringList({QDir::current().absoluteFilePath("relative/a.ttf"), longName}));
}

TEST(SingleInstance, NoRunningInstanceTakesNothing) {
  App();
  EXPECT_FALSE(TSingleInstance::HandOver(ServerName("none"), {"/a.ttf"}, 3, 1));
  EXPECT_FALSE(TSingleInstance::HandOver(ServerName("none"), {}, 3, 1));
}

TEST(SingleInstance, ARelativeOrEmptyNameIsRefused) {
  App();
  const QString server = ServerName("refuse");
  TSingleInstance running(server);
  ASSERT_TRUE(running.Listen());
  QStringList received;
  QObject::connect(&running, &TSingleInstance::fileReceived, [&](const QString& Name) { received.append(Name); });
  std::vector<quint32> answers;
  WhileServing([&] {
    QLocalSocket socket;
    socket.connectToServer(server);
    if (!socket.waitForConnected(2000)) return;
    for (const QByteArray& name : {QByteArray("a.ttf"), QByteArray(), QByteArray("/b.ttf")}) {
      QByteArray message;
      QDataStream out(&message, QIODevice::WriteOnly);
      out << quint32(name.size());
      socket.write(message + name);
      socket.waitForBytesWritten(2000);
      while (socket.bytesAvailable() < 4 && socket.waitForReadyRead(2000)) {
      }
      QDataStream in(socket.read(4));
      quint32 answer = 0;
      in >> answer;
      answers.push_back(answer);
    }
  });
  EXPECT_EQ(answers, std::vector<quint32>({0, 0, TSingleInstance::kAccepted}));
  WaitForFiles(received, 1);
  EXPECT_EQ(received, QStringList{"/b.ttf"});
}

// A start reduced to its hand-over step, as a process of its own.
struct TProbeRun {
  std::unique_ptr<QProcess> Process = std::make_unique<QProcess>();
  QString File;
};

TProbeRun StartProbe(const QString& Server, const QString& File, int Expected,
                     const QProcessEnvironment& Environment = QProcessEnvironment::systemEnvironment()) {
  TProbeRun run;
  run.File = File;
  run.Process->setProcessEnvironment(Environment);
  run.Process->start(TSY_INSTANCE_PROBE, {Server, File, QString::number(Expected)});
  return run;
}

// "handed", "alone", or "listening" followed by the names it holds.
QStringList ProbeOutput(TProbeRun& Run) {
  if (!Run.Process->waitForFinished(120000)) Run.Process->kill();
  return QString::fromUtf8(Run.Process->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Eight starts at once, each with a file: without a lock around "hand over
// or listen", two of them could both find no listener and both listen, each
// keeping its own files. Every round must give one listener holding all
// eight names, and seven starts that handed theirs over.
TEST(SingleInstance, SimultaneousStartsGiveOneInstanceWithEveryFile) {
  App();
  constexpr int kStarts = 8;
  for (int round = 0; round < 4; ++round) {
    const QString server = ServerName("eight") + QString::number(round);
    std::vector<TProbeRun> runs;
    for (int i = 0; i < kStarts; ++i)
      runs.push_back(StartProbe(server, QStringLiteral("/fonts/round%1/font%2.ttf").arg(round).arg(i), kStarts));
    QStringList held;
    int listeners = 0, handed = 0;
    for (TProbeRun& run : runs) {
      const QStringList out = ProbeOutput(run);
      ASSERT_FALSE(out.isEmpty()) << "round " << round << ": " << run.Process->readAllStandardError().toStdString();
      if (out.first() == "listening") {
        ++listeners;
        held = out.mid(1);
      } else if (out.first() == "handed") {
        ++handed;
      }
    }
    EXPECT_EQ(listeners, 1) << "round " << round;
    EXPECT_EQ(handed, kStarts - 1) << "round " << round;
    QStringList all;
    for (const TProbeRun& run : runs) all.append(run.File);
    held.sort();
    all.sort();
    EXPECT_EQ(held, all) << "round " << round;
    EXPECT_FALSE(QFile::exists(TSingleInstance::LockFileName(server)));
  }
}

// The program's own name is kept apart by user, login session and display:
// a start on another display of the same user runs on its own.
TEST(SingleInstance, AStartOnAnotherDisplayDoesNotHandOver) {
  App();
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  auto environment = [&](const QString& Display) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("XDG_RUNTIME_DIR", runtime.path());
    e.insert("XDG_SESSION_ID", "7");
    e.insert("DISPLAY", Display);
    e.remove("WAYLAND_DISPLAY");
    return e;
  };
  // The first start on :91 waits for a second name.
  TProbeRun first = StartProbe("-", "/fonts/first.ttf", 2, environment(":91"));
  // Waits until the first one listens: its socket appears in the runtime folder.
  auto listening = [&] {
    for (const QFileInfo& f : QDir(runtime.path()).entryInfoList(QDir::System | QDir::Files))
      if (!f.fileName().endsWith(".lock")) return true;
    return false;
  };
  QElapsedTimer timer;
  timer.start();
  while (!listening() && timer.elapsed() < 60000) QThread::msleep(20);
  ASSERT_TRUE(listening());
  TProbeRun other = StartProbe("-", "/fonts/other.ttf", 1, environment(":92"));
  EXPECT_EQ(ProbeOutput(other), QStringList({"listening", "/fonts/other.ttf"}));
  TProbeRun same = StartProbe("-", "/fonts/same.ttf", 1, environment(":91"));
  EXPECT_EQ(ProbeOutput(same), QStringList{"handed"});
  EXPECT_EQ(ProbeOutput(first), QStringList({"listening", "/fonts/first.ttf", "/fonts/same.ttf"}));
}

TEST(SingleInstance, TheNameDependsOnUserSessionAndDisplay) {
  const QString base = TSingleInstance::ServerNameFor("/run/user/1000", 1000, "3", ":0", "");
  EXPECT_TRUE(base.startsWith("/run/user/1000/Tessary-5.0-1000-")) << base.toStdString();
  EXPECT_EQ(TSingleInstance::ServerNameFor("/run/user/1000", 1000, "3", ":0", ""), base);
  struct TCase {
    uint User;
    const char *Session, *Display, *Wayland;
  };
  for (const TCase& c : {TCase{1001, "3", ":0", ""}, TCase{1000, "4", ":0", ""}, TCase{1000, "3", ":1", ""},
                         TCase{1000, "3", ":0", "wayland-0"}, TCase{1000, "", "3:0", ""}})
    EXPECT_NE(TSingleInstance::ServerNameFor("/run/user/1000", c.User, c.Session, c.Display, c.Wayland), base)
        << c.User << " " << c.Session << " " << c.Display << " " << c.Wayland;
}

// Names that arrive while the program holds them (its window is not there
// yet) come afterwards, in arrival order.
TEST(SingleInstance, HeldNamesComeWhenTheHoldEnds) {
  App();
  const QString server = ServerName("hold");
  TSingleInstance running(server);
  running.HoldFiles(true);
  ASSERT_TRUE(running.Listen());
  QStringList received;
  QObject::connect(&running, &TSingleInstance::fileReceived, [&](const QString& Name) { received.append(Name); });
  bool handed = false;
  WhileServing([&] { handed = TSingleInstance::HandOver(server, {"/a.ttf", "/b.ttf"}); });
  ASSERT_TRUE(handed);
  EXPECT_TRUE(received.isEmpty());
  running.HoldFiles(false);
  WaitForFiles(received, 2);  // names still on their way come straight through now
  EXPECT_EQ(received, QStringList({"/a.ttf", "/b.ttf"}));
}

}  // namespace
}  // namespace tsy

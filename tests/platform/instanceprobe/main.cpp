// A program start reduced to its hand-over step, for the tests of
// simultaneous starts: tsy_instance_probe SERVER FILE EXPECTED, where SERVER
// "-" is the name the program itself would take in this environment.
// It hands FILE to the instance of SERVER and prints "handed", or becomes
// that instance and prints "listening" and then, one a line, its own FILE
// and every name handed to it, once it holds EXPECTED names (or after a
// minute).
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "instance/singleinstance.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 4) {
    std::fprintf(stderr, "usage: tsy_instance_probe SERVER FILE EXPECTED\n");
    return 2;
  }
  const int expected = args[3].toInt();
  tsy::TSingleInstance instance(args[1] == "-" ? tsy::TSingleInstance::DefaultServerName() : args[1]);
  instance.HoldFiles(true);
  if (instance.HandOverOrListen({args[2]})) {
    std::printf("handed\n");
    return 0;
  }
  if (!instance.IsListening()) {
    std::printf("alone\n");
    return 0;
  }
  QStringList held{args[2]};
  auto finish = [&] {
    std::printf("listening\n");
    for (const QString& name : held) std::printf("%s\n", qPrintable(name));
    std::fflush(stdout);
    app.quit();
  };
  QObject::connect(&instance, &tsy::TSingleInstance::fileReceived, [&](const QString& Name) {
    held.append(Name);
    if (held.size() >= expected) finish();
  });
  // As the program does: names that came while it was starting come now.
  instance.HoldFiles(false);
  if (held.size() >= expected) {
    finish();
    return 0;
  }
  QTimer::singleShot(60000, &app, finish);
  return app.exec();
}

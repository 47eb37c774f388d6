#pragma once
// One running program per user, login session and display: a start with
// file names hands them to the running instance over a local socket and
// ends. Names travel as whole, absolute paths (the two processes need not
// share a working folder), one message per file, each answered before the
// next is sent.
//
// "Hand over or become the listener" runs under a lock file, so that of any
// number of simultaneous starts exactly one listens and every other one
// finds it. The listener answers on a thread of its own: a hand-over never
// waits for the program's window to be built or for a font to load. The
// names themselves arrive on the thread that owns the instance.
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QThread;

namespace tsy {

class TSingleInstance : public QObject {
  Q_OBJECT
public:
  // The answer of a receiver that accepted a name.
  static constexpr quint32 kAccepted = 1973;

  // ServerName identifies the program for one user, session and display: a
  // bare name (a socket in the temporary folder) or a whole path.
  explicit TSingleInstance(const QString& ServerName, QObject* Parent = nullptr);
  ~TSingleInstance() override;

  // The name for this process's environment: in the user's runtime folder
  // (the temporary folder without one), keyed by the user's id, the login
  // session (XDG_SESSION_ID, else the kernel's session id) and the display
  // (DISPLAY and WAYLAND_DISPLAY).
  static QString DefaultServerName();
  // The same from its parts.
  static QString ServerNameFor(const QString& Folder, uint User, const QString& Session, const QString& Display,
                               const QString& WaylandDisplay);
  // The lock file that makes hand-over or listen one step.
  static QString LockFileName(const QString& ServerName);

  // Hands Files (made absolute against the current folder) to a running
  // instance. Looks for it up to Passes times, WaitMs apart; once the first
  // name is accepted the others are sent and true is returned. False when no
  // instance took the first name.
  static bool HandOver(const QString& ServerName, const QStringList& Files, int Passes = 20, int WaitMs = 10);

  // The start-up step, under the lock file: Files go to the running
  // instance (true: this start ends here), or, when none takes them or there
  // are none, this instance starts listening (false; still false when
  // another live instance holds the name and this one runs on its own).
  bool HandOverOrListen(const QStringList& Files);

  // Starts answering hand-overs. Fails (false) while another live instance
  // holds the name; a name left behind by a crashed instance is taken over.
  bool Listen();
  bool IsListening() const;

  // While held, received names are kept, and released in arrival order once
  // the hold ends: the program holds them until its window is there to take
  // them.
  void HoldFiles(bool Hold);

signals:
  // An accepted absolute path, in arrival order.
  void fileReceived(const QString& FileName);

private:
  void Received(const QString& FileName);

  QString FServerName;
  QThread* FThread = nullptr;
  QLocalServer* FServer = nullptr;  // lives on FThread
  bool FListening = false;
  bool FHolding = false;
  QStringList FHeld;
};

}  // namespace tsy

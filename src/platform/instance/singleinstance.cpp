#include "instance/singleinstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <unistd.h>

namespace tsy {

namespace {

constexpr int kConnectTimeoutMs = 2000;
// The listener answers on its own thread, but many programs starting at once
// on a busy machine may keep that thread waiting for a while.
constexpr int kAnswerTimeoutMs = 10000;
// Starts queue on the lock only for as long as one of them needs to hand
// over or to start listening; a start that waits longer than this goes on
// without the lock rather than not at all.
constexpr int kLockWaitMs = 30000;
// A name longer than any path the system accepts is not a file name.
constexpr quint32 kMaxNameBytes = 64 * 1024;

// One message: the UTF-8 bytes of the path, preceded by their count (32-bit,
// big-endian). The answer is one 32-bit number.
bool SendName(QLocalSocket& Socket, const QString& FileName) {
  const QByteArray bytes = FileName.toUtf8();
  QByteArray message;
  QDataStream out(&message, QIODevice::WriteOnly);
  out << quint32(bytes.size());
  message.append(bytes);
  Socket.write(message);
  // A local socket may have written everything at once: waiting is only
  // needed, and only meaningful, while bytes are pending.
  while (Socket.bytesToWrite() > 0)
    if (!Socket.waitForBytesWritten(kAnswerTimeoutMs)) return false;
  while (Socket.bytesAvailable() < 4)
    if (!Socket.waitForReadyRead(kAnswerTimeoutMs)) return false;
  QDataStream in(Socket.read(4));
  quint32 answer = 0;
  in >> answer;
  return answer == TSingleInstance::kAccepted;
}

// The kernel's login session of this process, for desktops that do not set
// XDG_SESSION_ID; empty when there is none.
QString KernelSessionID() {
  QFile file(QStringLiteral("/proc/self/sessionid"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString id = QString::fromLatin1(file.readAll()).trimmed();
  // The kernel's "unset" value.
  return id == QLatin1String("4294967295") ? QString() : id;
}

// Reads the names of one connection as they arrive and answers each; runs on
// the listener's thread. Deliver is called there for each accepted name.
template <class TDeliver>
void ServeConnection(QLocalSocket* Socket, TDeliver Deliver) {
  for (;;) {
    if (Socket->bytesAvailable() < 4) return;
    QDataStream head(Socket->peek(4));
    quint32 length = 0;
    head >> length;
    if (length > kMaxNameBytes) {
      Socket->abort();
      return;
    }
    if (Socket->bytesAvailable() < 4 + qint64(length)) return;
    Socket->read(4);
    const QString name = QString::fromUtf8(Socket->read(length));
    // Only a whole absolute path means the same file here as there.
    const bool accepted = !name.isEmpty() && QDir::isAbsolutePath(name);
    QByteArray answer;
    QDataStream out(&answer, QIODevice::WriteOnly);
    out << quint32(accepted ? TSingleInstance::kAccepted : 0);
    Socket->write(answer);
    Socket->flush();
    if (accepted) Deliver(name);
  }
}

}  // namespace

TSingleInstance::TSingleInstance(const QString& ServerName, QObject* Parent)
    : QObject(Parent), FServerName(ServerName) {}

TSingleInstance::~TSingleInstance() {
  if (!FThread) return;
  // The server and its connections belong to the thread: they go there,
  // which also removes the socket file, before the thread ends.
  QLocalServer* server = FServer;
  QMetaObject::invokeMethod(server, [server] { delete server; }, Qt::BlockingQueuedConnection);
  FThread->quit();
  FThread->wait();
  delete FThread;
}

QString TSingleInstance::ServerNameFor(const QString& Folder, uint User, const QString& Session,
                                       const QString& Display, const QString& WaylandDisplay) {
  // The session and display values may hold any characters and any length;
  // a digest of them keeps the socket's path short and plain.
  QCryptographicHash hash(QCryptographicHash::Sha1);
  for (const QString& part : {Session, Display, WaylandDisplay}) {
    hash.addData(part.toUtf8());
    hash.addData(QByteArrayView("\0", 1));
  }
  const QString key = QString::fromLatin1(hash.result().toHex().left(16));
  return QDir(Folder).filePath(QStringLiteral("Tessary-5.0-%1-%2").arg(User).arg(key));
}

QString TSingleInstance::DefaultServerName() {
  // The runtime folder is the user's own; the shared temporary folder is the
  // fallback, where the user's id in the name keeps users apart.
  QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::tempPath();
  QString session = qEnvironmentVariable("XDG_SESSION_ID");
  if (session.isEmpty()) session = KernelSessionID();
  return ServerNameFor(folder, uint(getuid()), session, qEnvironmentVariable("DISPLAY"),
                       qEnvironmentVariable("WAYLAND_DISPLAY"));
}

QString TSingleInstance::LockFileName(const QString& ServerName) {
  const QString base = QDir::isAbsolutePath(ServerName) ? ServerName : QDir::temp().filePath(ServerName);
  return base + QStringLiteral(".lock");
}

bool TSingleInstance::HandOver(const QString& ServerName, const QStringList& Files, int Passes, int WaitMs) {
  if (Files.isEmpty()) return false;
  QStringList absolute;
  for (const QString& name : Files) absolute.append(QFileInfo(name).absoluteFilePath());
  for (int pass = 0; pass < Passes; ++pass) {
    if (pass > 0) QThread::msleep(WaitMs);
    QLocalSocket socket;
    socket.connectToServer(ServerName);
    if (!socket.waitForConnected(kConnectTimeoutMs)) continue;
    if (!SendName(socket, absolute.first())) continue;
    // The others are sent without waiting on their fate, as the first one
    // shows the receiver is there.
    for (qsizetype i = 1; i < absolute.size(); ++i) SendName(socket, absolute[i]);
    socket.disconnectFromServer();
    return true;
  }
  return false;
}

bool TSingleInstance::HandOverOrListen(const QStringList& Files) {
  // Without the lock, two starts could both find no listener and both
  // listen (the later one replacing the earlier one's socket), or one could
  // look in the moment between another's check and its listening.
  QLockFile lock(LockFileName(FServerName));
  const bool locked = lock.tryLock(kLockWaitMs);
  // Under the lock a listener is either there already or not at all: one
  // pass is enough, a second covers a listener that was just ending. Without
  // it, the passes give a listener time to appear.
  if (!Files.isEmpty() && HandOver(FServerName, Files, locked ? 2 : 20)) return true;
  Listen();
  return false;
}

bool TSingleInstance::Listen() {
  if (FListening) return true;
  // Listening replaces a socket file of the same name, so a live instance
  // must be asked first: it answers a connection, a crashed one's file does
  // not and is cleared.
  {
    QLocalSocket probe;
    probe.connectToServer(FServerName);
    if (probe.waitForConnected(200)) return false;
  }
  QLocalServer::removeServer(FServerName);

  auto* thread = new QThread;
  thread->setObjectName(QStringLiteral("Hand-over listener"));
  thread->start();
  auto* server = new QLocalServer;
  server->moveToThread(thread);
  bool listening = false;
  // Listening, and every connection after it, happen on the thread, whose
  // event loop serves the sockets whatever the main thread is doing.
  QMetaObject::invokeMethod(
      server,
      [this, server, &listening] {
        server->setSocketOptions(QLocalServer::UserAccessOption);
        listening = server->listen(FServerName);
        if (!listening) return;
        QObject::connect(server, &QLocalServer::newConnection, server, [this, server] {
          while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
              ServeConnection(socket, [this](const QString& Name) {
                // Handed to the thread that owns this object; dropped if it
                // is gone by then.
                QMetaObject::invokeMethod(this, [this, Name] { Received(Name); }, Qt::QueuedConnection);
              });
            });
          }
        });
      },
      Qt::BlockingQueuedConnection);
  if (!listening) {
    QMetaObject::invokeMethod(server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    thread->quit();
    thread->wait();
    delete thread;
    return false;
  }
  FThread = thread;
  FServer = server;
  FListening = true;
  return true;
}

bool TSingleInstance::IsListening() const { return FListening; }

void TSingleInstance::HoldFiles(bool Hold) {
  FHolding = Hold;
  if (Hold) return;
  while (!FHeld.isEmpty() && !FHolding) emit fileReceived(FHeld.takeFirst());
}

void TSingleInstance::Received(const QString& FileName) {
  if (FHolding || !FHeld.isEmpty()) {
    FHeld.append(FileName);
    return;
  }
  emit fileReceived(FileName);
}

}  // namespace tsy

#include "platform/single_instance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include "platform/log.h"

namespace {

// A folder of this user's alone: a directory (not a link), owned by this user, closed to everyone else.
bool isPrivateFolder(const QString &path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

QString privateFolder(const QString &path) {
  ::mkdir(QFile::encodeName(path).constData(), 0700);
  return isPrivateFolder(path) ? path : QString();
}

}  // namespace

QString SingleInstance::lockFolder() {
  // The session's runtime folder when there is one. Without it, the lock must not land in a folder other
  // users share: there another user's lock would turn this user's start away.
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && isPrivateFolder(runtime)) return runtime;
  QString dir = privateFolder(QDir::tempPath() + QStringLiteral("/brevane-") + QString::number(::getuid()));
  if (!dir.isEmpty()) return dir;
  // The temporary name is taken by someone else: a folder under this user's cache.
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  QDir().mkpath(cache);
  dir = privateFolder(cache + QStringLiteral("/brevane-run"));
  return dir;
}

SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent), m_name(name) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire(const QByteArray &message) {
  const QString folder = lockFolder();
  if (folder.isEmpty()) {
    Log::console(QStringLiteral("No private folder for the instance lock; running without one"));
    return true;
  }
  const QString base = QDir(folder).filePath(m_name);
  m_lock = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
  // A lock left by a crashed run is taken over (its process is gone); a live one is never stale.
  m_lock->setStaleLockTime(0);
  if (!m_lock->tryLock(100)) {
    m_lock.reset();
    QLocalSocket socket;
    socket.connectToServer(base + QStringLiteral(".sock"));
    if (socket.waitForConnected(1000)) {
      socket.write(message);
      socket.waitForBytesWritten(1000);
      socket.disconnectFromServer();
      Log::console(QStringLiteral("Another instance is running: handed over to it"));
    } else {
      Log::console(QStringLiteral("Another instance holds the lock but does not answer"));
    }
    return false;
  }

  m_server = new QLocalServer(this);
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(base + QStringLiteral(".sock"));  // we hold the lock: any socket file is stale
  m_server->listen(base + QStringLiteral(".sock"));
  connect(m_server, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
      auto *buffer = new QByteArray;
      connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
        // A start hands over a short text; anything beyond this is not ours.
        if (buffer->size() < 64 * 1024) buffer->append(socket->readAll());
      });
      connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        emit messageReceived(buffer->left(64 * 1024));
        delete buffer;
        socket->deleteLater();
      });
    }
  });
  return true;
}

#include "platform/single_instance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {
QString runtimeDir() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  return dir;
}
}  // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent), m_name(name) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire(const QByteArray &message) {
  const QString base = QDir(runtimeDir()).filePath(m_name);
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

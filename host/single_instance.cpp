#include "single_instance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <cstdio>

namespace {
const QByteArray kShow = QByteArrayLiteral("show\n");
}

SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent) {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  m_base = QDir(dir).filePath(name);
  connect(&m_server, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket *peer = m_server.nextPendingConnection()) {
      connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
      connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
        // Only the one request is understood; anything else from the socket is dropped.
        while (peer->canReadLine()) {
          if (peer->readLine() == kShow) emit showRequested();
        }
      });
    }
  });
}

SingleInstance::~SingleInstance() {
  m_server.close();
  if (m_lock) m_lock->unlock();
}

bool SingleInstance::acquire() {
  m_lock = std::make_unique<QLockFile>(lockPath());
  // A lock whose owner died is taken over (QLockFile checks the process id and host).
  m_lock->setStaleLockTime(0);
  if (!m_lock->tryLock(200)) {
    notifyRunning();
    return false;
  }
  // The socket file of an instance that died is stale; the lock proves nobody listens on it.
  QLocalServer::removeServer(socketPath());
  m_server.setSocketOptions(QLocalServer::UserAccessOption);
  if (!m_server.listen(socketPath()))
    std::fprintf(stdout, "Single instance: cannot listen: %s\n", qPrintable(m_server.errorString()));
  return true;
}

void SingleInstance::notifyRunning() {
  QLocalSocket socket;
  socket.connectToServer(socketPath());
  if (!socket.waitForConnected(2000)) return;
  socket.write(kShow);
  socket.waitForBytesWritten(2000);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(1000);
}

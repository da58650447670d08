#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QVariantMap>

// The service as the node screens see it, on loopback: a JSON answer per path (the query is enciphered and
// ignored), plain 404 for every other path. Answers are sent unenciphered, which the client accepts.
class FakeNodeService : public QTcpServer {
 public:
  FakeNodeService() {
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket *socket = nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
    listen(QHostAddress::LocalHost, 0);
  }

  QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
  // `envelope` is the whole answer ({"code", "msg", "data"}); an empty map removes the path.
  void answer(const QByteArray &path, const QVariantMap &envelope) {
    if (envelope.isEmpty()) {
      m_answers.remove(path);
    } else {
      m_answers.insert(path, QJsonDocument::fromVariant(envelope).toJson(QJsonDocument::Compact));
    }
  }
  QList<QByteArray> paths;  // every path asked for, in order

 private:
  void onData(QTcpSocket *socket) {
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    qsizetype length = 0;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    for (const QByteArray &raw : lines) {
      const QByteArray line = raw.trimmed();
      if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
    }
    if (buffer.size() < end + 4 + length) return;
    const QByteArray target = lines.value(0).trimmed().split(' ').value(1);
    const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    m_buffers.remove(socket);
    paths << path;
    const bool known = m_answers.contains(path);
    const QByteArray body = known ? m_answers.value(path) : QByteArray("{}");
    QByteArray out = known ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
    out += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
    socket->write(out);
    socket->disconnectFromHost();
  }

  QHash<QByteArray, QByteArray> m_answers;
  QHash<QTcpSocket *, QByteArray> m_buffers;
};

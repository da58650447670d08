#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A minimal HTTP/1.1 server on loopback that records every request and answers with a scripted response.
// It stands in for the service where a test needs answers the real one never gives (time-outs, broken
// cipher text, arrays, 401). One request per connection; every answer closes the connection.
class StandInServer : public QTcpServer {
 public:
  struct Request {
    QByteArray method;
    QByteArray target;                             // path and query as sent
    QList<QPair<QByteArray, QByteArray>> headers;  // in the order received
    QByteArray body;

    QByteArray header(const QByteArray &name) const {
      for (const auto &[n, v] : headers) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
      }
      return {};
    }
    bool hasHeader(const QByteArray &name) const {
      for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return true;
      }
      return false;
    }
  };

  struct Response {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    bool silent = false;  // never answer
  };

  StandInServer() {
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket *socket = nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
    listen(QHostAddress::LocalHost, 0);
  }

  QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

  Response response;
  QList<Request> requests;

 private:
  void onData(QTcpSocket *socket) {
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    Request request;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QByteArray line = lines[i].trimmed();
      const qsizetype colon = line.indexOf(':');
      if (colon < 0) continue;
      const QByteArray name = line.left(colon).trimmed();
      const QByteArray value = line.mid(colon + 1).trimmed();
      request.headers << qMakePair(name, value);
      if (name.compare("content-length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
    }
    if (buffer.size() < end + 4 + length) return;
    request.body = buffer.mid(end + 4, length);
    m_buffers.remove(socket);
    requests << request;
    if (response.silent) return;

    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Scripted\r\n";
    for (const auto &[n, v] : response.headers) out += n + ": " + v + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n\r\n";
    out += response.body;
    socket->write(out);
    socket->disconnectFromHost();
  }

  QHash<QTcpSocket *, QByteArray> m_buffers;
};

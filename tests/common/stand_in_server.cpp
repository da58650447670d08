/*
 * Serves scripted HTTP answers to loopback clients and records each request. New sockets are
 * adopted on newConnection; each readyRead appends to that socket's buffer and readFrom parses
 * every complete request in it, records it, asks replyTo for the answer, then writes it, queues it
 * for releaseDeferred, or holds it unanswered. A disconnect drops the socket's buffer and deletes
 * it later, which also nulls its pointer in the deferred queue.
 */
#include "stand_in_server.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QTcpSocket>

// When a name was sent twice, the first one received wins.
QByteArray StandInServer::Request::header(const QByteArray &name) const {
  for (const auto &[n, v] : headers) {
    if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
  }
  return {};
}

bool StandInServer::Request::hasHeader(const QByteArray &name) const {
  for (const auto &h : headers) {
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

StandInServer::StandInServer(QObject *parent) : QObject(parent) {
  m_clock.start();
  connect(&m_server, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
      // Owned by the server object, so sockets that never disconnect still go with it.
      socket->setParent(this);
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
      connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        m_buffers.remove(socket);
        // Deferred, because this runs inside the socket's own signal.
        socket->deleteLater();
      });
    }
  });
  // Port 0 lets the system choose; a failed listen shows as isListening() false.
  m_server.listen(QHostAddress::LocalHost, 0);
}

int StandInServer::releaseDeferred() {
  int sent = 0;
  for (const auto &[socket, answer] : std::as_const(m_deferred)) {
    if (!socket) continue;  // the client gave up on it
    socket->write(answer);
    socket->flush();
    ++sent;
  }
  // Emptied after sending, so each deferred answer goes out at most once.
  m_deferred.clear();
  return sent;
}

// Exact match on the path alone, so requests differing only in query all count.
QList<StandInServer::Request> StandInServer::requestsTo(const QString &path) const {
  QList<Request> out;
  for (const auto &r : m_requests) {
    if (r.path == path) out << r;
  }
  return out;
}

StandInServer::Reply StandInServer::json(const QVariantMap &envelope, int status) {
  return json(QJsonDocument::fromVariant(envelope).toJson(QJsonDocument::Compact), status);
}

StandInServer::Reply StandInServer::replyTo(const Request &request) const {
  if (m_handler) return m_handler(request);
  // A set handler overrides the per-path answers; the lookup ignores the query.
  return m_answers.value(request.path, fallback);
}

// Any number of requests per connection, each answered in turn (keep-alive).
void StandInServer::readFrom(QTcpSocket *socket) {
  // Created empty on a socket's first read; kept across calls so a request split over several
  // reads is joined.
  QByteArray &buffer = m_buffers[socket];
  buffer += socket->readAll();
  while (true) {
    // Headers not complete yet: wait for the next read.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    Request request;
    // Split on '\n' only; trimmed() below removes each line's '\r'.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    const qsizetype q = request.target.indexOf('?');
    request.path = QString::fromLatin1(q < 0 ? request.target : request.target.left(q));
    request.query = q < 0 ? QByteArray() : request.target.mid(q + 1);
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QByteArray line = lines[i].trimmed();
      const qsizetype colon = line.indexOf(':');
      if (colon <= 0) continue;
      const QByteArray name = line.left(colon).trimmed();
      const QByteArray value = line.mid(colon + 1).trimmed();
      request.headers << qMakePair(name, value);
      if (name.compare("content-length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
    }
    // Example: headers ending at 100 with Content-Length 10 need 114 buffered bytes; with fewer,
    // the request is neither recorded nor removed, and is parsed again from the start on the next
    // read.
    if (buffer.size() < end + 4 + length) return;
    request.body = buffer.mid(end + 4, length);
    // Removing exactly this request leaves any pipelined next one at the buffer's front for the
    // loop.
    buffer.remove(0, end + 4 + length);
    request.atMs = m_clock.elapsed();
    m_requests << request;

    const Reply reply = replyTo(request);
    // A held request stays recorded but gets no bytes; later requests on the same connection are
    // still answered.
    if (reply.hold) continue;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
    bool typed = false;
    for (const auto &[n, v] : reply.headers) {
      out += n + ": " + v + "\r\n";
      typed = typed || n.compare("content-type", Qt::CaseInsensitive) == 0;
    }
    if (!typed) out += "Content-Type: application/json\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n" + reply.body;
    // Appended in arrival order, which releaseDeferred keeps.
    if (reply.deferred)
      m_deferred << qMakePair(QPointer<QTcpSocket>(socket), out);
    else
      socket->write(out);
  }
}

#include "request_gate.h"

#include <sys/socket.h>

#include <QList>
#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr char kServedProperty[] = "brevaneServed";
// How long a refused connection is drained before it is closed.
constexpr int kDrainMs = 2000;

// The end of the head: the empty line, after CRLF or bare LF line ends.
qsizetype headEnd(const QByteArray &data, qsizetype *separator) {
  const qsizetype crlf = data.indexOf("\r\n\r\n");
  const qsizetype lf = data.indexOf("\n\n");
  if (crlf >= 0 && (lf < 0 || crlf < lf)) {
    *separator = 4;
    return crlf;
  }
  *separator = 2;
  return lf;
}

}  // namespace

RequestGate::RequestGate(RequestLimits limits, BodyLimit bodyLimit, Refusal refusal, QObject *parent)
    : QTcpServer(parent),
      m_limits(limits),
      m_bodyLimit(std::move(bodyLimit)),
      m_refusal(std::move(refusal)) {}

void RequestGate::markServed(QTcpSocket *socket) { socket->setProperty(kServedProperty, true); }

void RequestGate::incomingConnection(qintptr handle) {
  auto *socket = new QTcpSocket(this);
  if (!socket->setSocketDescriptor(handle)) {
    delete socket;
    return;
  }
  if (m_open >= m_limits.maxOpenConnections) {
    socket->abort();
    socket->deleteLater();
    return;
  }
  ++m_open;
  connect(socket, &QObject::destroyed, this, [this] { --m_open; });
  connect(socket, &QAbstractSocket::disconnected, socket, [socket] {
    // Held connections are ours to delete; the HTTP server deletes those it was given.
    if (!socket->property("brevaneHandedOver").toBool()) socket->deleteLater();
  });
  // Held connections read no more than one head (plus one byte to see that it is too long).
  socket->setReadBufferSize(m_limits.maxHead + 1);
  auto *deadline = new QTimer(socket);
  deadline->setSingleShot(true);
  connect(deadline, &QTimer::timeout, socket, [socket] {
    if (!socket->property(kServedProperty).toBool()) answerAndClose(socket, "408 Request Timeout");
  });
  deadline->start(m_limits.requestTimeoutMs);
  connect(socket, &QIODevice::readyRead, this, [this, socket] { inspect(socket); });
  if (socket->bytesAvailable() > 0) inspect(socket);
}

void RequestGate::inspect(QTcpSocket *socket) {
  if (socket->property("brevaneHandedOver").toBool()) return;
  QByteArray status, answer;
  const Verdict verdict = check(socket->peek(socket->bytesAvailable()), &status, &answer);
  if (verdict == Verdict::Incomplete) return;
  disconnect(socket, &QIODevice::readyRead, this, nullptr);
  if (verdict == Verdict::Refuse) {
    answerAndClose(socket, status, answer);
    return;
  }
  socket->setProperty("brevaneHandedOver", true);
  socket->setReadBufferSize(0);
  addPendingConnection(socket);
  // The head already sits in the socket's buffer, so no new readyRead would announce it.
  emit socket->readyRead();
}

RequestGate::Verdict RequestGate::check(const QByteArray &data, QByteArray *status,
                                        QByteArray *answer) const {
  qsizetype separator = 0;
  const qsizetype end = headEnd(data, &separator);
  if (end < 0) {
    if (data.size() > m_limits.maxHead) {
      *status = "431 Request Header Fields Too Large";
      return Verdict::Refuse;
    }
    return Verdict::Incomplete;
  }
  if (end + separator > m_limits.maxHead) {
    *status = "431 Request Header Fields Too Large";
    return Verdict::Refuse;
  }
  const QList<QByteArray> lines = data.left(end).split('\n');
  const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
  if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
    *status = "400 Bad Request";
    return Verdict::Refuse;
  }
  if (lines.size() - 1 > m_limits.maxHeaders) {
    *status = "431 Request Header Fields Too Large";
    return Verdict::Refuse;
  }
  qint64 length = -1;
  QByteArray lang;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) {
      *status = "400 Bad Request";
      return Verdict::Refuse;
    }
    const QByteArray name = line.left(colon).trimmed().toLower();
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (name == "transfer-encoding") {
      // A body of undeclared size cannot be bounded before it is read.
      *status = "411 Length Required";
      return Verdict::Refuse;
    }
    if (name == "lang") lang = value;
    if (name == "content-length") {
      bool ok = false;
      const qint64 n = value.toLongLong(&ok);
      if (!ok || n < 0 || (length >= 0 && n != length)) {
        *status = "400 Bad Request";
        return Verdict::Refuse;
      }
      length = n;
    }
  }
  const QByteArray path = requestLine[1].split('?').first();
  if (length > m_bodyLimit(requestLine[0], path)) {
    *status = "413 Payload Too Large";
    if (m_refusal) *answer = m_refusal(*status, requestLine[0], path, lang);
    return Verdict::Refuse;
  }
  return Verdict::Pass;
}

void RequestGate::answerAndClose(QTcpSocket *socket, const QByteArray &status, const QByteArray &answer) {
  if (socket->state() != QAbstractSocket::ConnectedState || socket->property("brevaneClosing").toBool())
    return;
  socket->setProperty("brevaneClosing", true);
  if (!answer.isEmpty())
    socket->write(answer);
  else
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                  QByteArray::number(status.size() + 1) + "\r\nConnection: close\r\n\r\n" + status + "\n");
  socket->flush();
  if (socket->property("brevaneHandedOver").toBool()) {
    // The HTTP server is still reading this request: it must not go on to answer it.
    socket->abort();
    return;
  }
  // Closing with unread input would reset the connection and could destroy the answer before the caller
  // reads it: stop sending, drain what still arrives for a moment, then close.
  const auto halfClose = [socket] {
    if (socket->bytesToWrite() == 0) ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
  };
  connect(socket, &QAbstractSocket::bytesWritten, socket, halfClose);
  halfClose();
  socket->setReadBufferSize(0);
  connect(socket, &QIODevice::readyRead, socket, [socket] { socket->readAll(); });
  socket->readAll();
  QTimer::singleShot(kDrainMs, socket, [socket] { socket->abort(); });
}

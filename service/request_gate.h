#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <functional>

class QTcpSocket;

// What one connection may send before the HTTP server sees it.
struct RequestLimits {
  qsizetype maxHead = 16 * 1024;  // request line and headers, with their line ends
  int maxHeaders = 64;
  int requestTimeoutMs = 10'000;  // from the connection's first byte of time to a complete request
  int maxOpenConnections = 512;   // beyond this a new connection is closed at once
};

// The listening socket of the service. Each connection is held here until its request head is complete;
// the head is checked (size, header count, declared body size, framing) and only then is the connection
// handed to the HTTP server, with the head still unread in its buffer. A refused head is answered here and
// the body is never read. A request that is not complete within the time-out is answered 408 and closed,
// whether it is still held here or already with the HTTP server (a body that trickles in).
//
// Every connection carries one request: the server closes it after its answer, so each request passes this
// check (keep-alive would let a second request on the same connection slip past it).
class RequestGate : public QTcpServer {
  Q_OBJECT
 public:
  // Largest body a request may declare for the method and path.
  using BodyLimit = std::function<qint64(const QByteArray &method, const QByteArray &path)>;

  // The whole answer to a refused head (status such as "413 Payload Too Large"), or empty for a plain one.
  using Refusal = std::function<QByteArray(const QByteArray &status, const QByteArray &method,
                                           const QByteArray &path, const QByteArray &lang)>;

  RequestGate(RequestLimits limits, BodyLimit bodyLimit, Refusal refusal, QObject *parent = nullptr);

  // The HTTP server has the whole request: its time-out no longer applies.
  static void markServed(QTcpSocket *socket);

 protected:
  void incomingConnection(qintptr handle) override;

 private:
  enum class Verdict { Incomplete, Pass, Refuse };
  void inspect(QTcpSocket *socket);
  Verdict check(const QByteArray &data, QByteArray *status, QByteArray *answer) const;
  static void answerAndClose(QTcpSocket *socket, const QByteArray &status, const QByteArray &answer = {});

  RequestLimits m_limits;
  BodyLimit m_bodyLimit;
  Refusal m_refusal;
  int m_open = 0;
};

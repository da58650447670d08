/*
 * Plays an HTTP/1.1 server on loopback for tests: each accepted socket's bytes build up in a
 * buffer of its own, and readFrom cuts whole requests out of it, records each one with its arrival
 * time, asks the handler for a reply and writes that reply back. The handler is swapped at any
 * time with setHandler; with none set, every request gets the default StandInReply (status 200,
 * code 200, empty data). The recorded list only grows until clearRequests, so tests read counts
 * and bodies after the client has acted.
 */
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <functional>

// A scripted HTTP/1.1 server on loopback for the cases the local service cannot produce: a base address
// that never answers, undecodable bodies, chosen events, counted requests. Answers go out in plain JSON
// (no "encryption" header), which the client reads as it is.
struct StandInRequest {
  QString method;
  QString path;
  QByteArray query;
  QHash<QByteArray, QByteArray> headers;  // lower-case names
  QByteArray body;
  // Taken from m_clock, which starts in the constructor, so comparing two requests gives the gap
  // between them in milliseconds.
  qint64 atMs = 0;  // since the server started
};

struct StandInReply {
  int status = 200;
  QByteArray body = "{\"code\":200,\"msg\":\"ok\",\"data\":{}}";
  bool hold = false;  // never answer
  // Written as they stand between the generated headers and the blank line, so a missing CRLF
  // would merge them with the body.
  QByteArray headers;  // extra header lines, each ending in CRLF
};

class StandInServer : public QObject {
  Q_OBJECT
 public:
  using Handler = std::function<StandInReply(const StandInRequest &)>;

  // Sockets are parented to the server, so they close when it is destroyed; each socket's
  // readyRead goes to readFrom with that socket, which keeps the buffers apart.
  explicit StandInServer(QObject *parent = nullptr) : QObject(parent) {
    m_clock.start();
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket *s = m_server.nextPendingConnection()) {
        s->setParent(this);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { readFrom(s); });
      }
    });
  }

  bool listen() { return m_server.listen(QHostAddress::LocalHost); }
  quint16 port() const { return m_server.serverPort(); }
  QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

  void setHandler(Handler h) { m_handler = std::move(h); }
  const QList<StandInRequest> &requests() const { return m_requests; }
  // Matches the path without its query, so "/a?x=1" counts as "/a".
  QList<StandInRequest> requestsTo(const QString &path) const {
    QList<StandInRequest> out;
    for (const auto &r : m_requests) {
      if (r.path == path) out << r;
    }
    return out;
  }
  int count(const QString &path) const { return static_cast<int>(requestsTo(path).size()); }
  void clearRequests() { m_requests.clear(); }

  // Gives a reply that is answered (hold false) and carries no extra headers.
  static StandInReply json(const QByteArray &body, int status = 200) {
    return StandInReply{status, body, false};
  }

 private:
  // Runs once per readyRead and may find several requests or none: the loop takes whole requests
  // off the front of the buffer and returns as soon as the headers or the body are not all there
  // yet, leaving those bytes for the next read.
  void readFrom(QTcpSocket *s) {
    QByteArray &buf = m_buffers[s];
    buf += s->readAll();
    while (true) {
      const int headerEnd = buf.indexOf("\r\n\r\n");
      if (headerEnd < 0) return;
      // Splitting on LF leaves a CR at the end of each line, which the trims below remove.
      const QList<QByteArray> lines = buf.left(headerEnd).split('\n');
      StandInRequest req;
      const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
      req.method = QString::fromLatin1(first.value(0));
      const QByteArray target = first.value(1);
      const int q = target.indexOf('?');
      // For a target "/api/email/code?email=a" the path is "/api/email/code" and the query
      // "email=a".
      req.path = QString::fromLatin1(q < 0 ? target : target.left(q));
      req.query = q < 0 ? QByteArray() : target.mid(q + 1);
      for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
          req.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
      }
      // A request without Content-Length is taken to have no body.
      const int length = req.headers.value("content-length", "0").toInt();
      // For example headerEnd 50 and length 10 need 64 bytes: 50 of headers, 4 for the blank line,
      // 10 of body.
      if (buf.size() < headerEnd + 4 + length) return;
      req.body = buf.mid(headerEnd + 4, length);
      buf.remove(0, headerEnd + 4 + length);
      req.atMs = m_clock.elapsed();
      // Recorded before the handler runs, so held requests are counted too.
      m_requests << req;
      const StandInReply reply = m_handler ? m_handler(req) : StandInReply{};
      // Nothing is written and the socket stays open, so the client waits until its own time-out;
      // parsing goes on with any later request.
      if (reply.hold) continue;
      // The reason phrase is fixed, and the client reads only the status number.
      QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
      out += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
             "\r\n" + reply.headers + "\r\n";
      out += reply.body;
      s->write(out);
    }
  }

  QTcpServer m_server;
  Handler m_handler;
  QList<StandInRequest> m_requests;
  QHash<QTcpSocket *, QByteArray> m_buffers;
  QElapsedTimer m_clock;
};

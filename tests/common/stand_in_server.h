#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QVariantMap>
#include <functional>

class QTcpSocket;

// A scripted HTTP/1.1 server on loopback, listening from construction, for answers the local service never
// gives: a base address that never answers, undecodable or enciphered bodies, arrays, 401, chosen events,
// seeded catalogues. It records every request. The answer to a request comes from the handler when one is
// set, else from the answer set for its path, else from `fallback`.
class StandInServer : public QObject {
  Q_OBJECT
 public:
  using Headers = QList<QPair<QByteArray, QByteArray>>;

  struct Request {
    QByteArray method;
    QByteArray target;  // path and query as sent
    QString path;       // the target without its query
    QByteArray query;
    Headers headers;  // in the order received, names as sent
    QByteArray body;
    qint64 atMs = 0;  // since the server started

    QByteArray header(const QByteArray &name) const;  // any case; "" when absent
    bool hasHeader(const QByteArray &name) const;
  };

  struct Reply {
    int status = 200;
    QByteArray body = "{\"code\":200,\"msg\":\"ok\",\"data\":{}}";
    Headers headers;    // besides Content-Type (application/json unless given) and Content-Length
    bool hold = false;      // never answer: the client runs into its time-out
    bool deferred = false;  // answered when releaseDeferred() is called
  };

  using Handler = std::function<Reply(const Request &)>;

  explicit StandInServer(QObject *parent = nullptr);

  bool isListening() const { return m_server.isListening(); }
  quint16 port() const { return m_server.serverPort(); }
  QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

  // Decides every answer while set.
  void setHandler(Handler handler) { m_handler = std::move(handler); }
  // The answer for one path (the query is not looked at); forget() removes it.
  void answer(const QString &path, const Reply &reply) { m_answers.insert(path, reply); }
  void forget(const QString &path) { m_answers.remove(path); }
  // The answer to everything else.
  Reply fallback;

  // Sends the deferred answers, in the order their requests came, and returns how many went out.
  int releaseDeferred();

  const QList<Request> &requests() const { return m_requests; }
  QList<Request> requestsTo(const QString &path) const;
  int count(const QString &path) const { return static_cast<int>(requestsTo(path).size()); }
  void clearRequests() { m_requests.clear(); }

  static Reply json(const QByteArray &body, int status = 200) { return Reply{status, body, {}, false}; }
  // A whole envelope ({"code", "msg", "data"}) as compact JSON.
  static Reply json(const QVariantMap &envelope, int status = 200);

 private:
  void readFrom(QTcpSocket *socket);
  Reply replyTo(const Request &request) const;

  QTcpServer m_server;
  Handler m_handler;
  QHash<QString, Reply> m_answers;
  QList<Request> m_requests;
  QHash<QTcpSocket *, QByteArray> m_buffers;
  QList<QPair<QPointer<QTcpSocket>, QByteArray>> m_deferred;
  QElapsedTimer m_clock;
};

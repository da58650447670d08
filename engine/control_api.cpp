/*
 * Serves the control API as minimal HTTP over one TCP server. onNewConnection() collects each
 * client's request head, answer() checks the bearer secret, the method and the path, and builds a
 * JSON body from the traffic meter, the started and capture state, or a node probe. reply() writes
 * a single response and closes the connection. The state reported is pushed in by the engine
 * through the setters; request bodies are never read and no connection serves a second request.
 */
#include "control_api.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include "engine_log.h"
#include "node_probe.h"
#include "traffic_meter.h"

ControlApi::ControlApi(const ControlConfig &config, const TrafficMeter *meter, QObject *parent)
    : QObject(parent), m_config(config), m_meter(meter) {
  connect(&m_server, &QTcpServer::newConnection, this, &ControlApi::onNewConnection);
}

bool ControlApi::listen(QString *error) {
  // Address-in-use errors are retried every 10 ms for up to 5 seconds; any other error, or one
  // still present at the deadline, fails with the reason.
  QDeadlineTimer deadline(5000);
  while (!m_server.listen(m_config.host, m_config.port)) {
    if (m_server.serverError() != QAbstractSocket::AddressInUseError || deadline.hasExpired()) {
      *error = QStringLiteral("control API: cannot listen on %1:%2: %3")
                   .arg(m_config.host.toString())
                   .arg(m_config.port)
                   .arg(m_server.errorString());
      return false;
    }
    // An engine being replaced gives the port up as soon as it handles its SIGTERM.
    QThread::msleep(10);
  }
  EngineLog::info(
      QStringLiteral("control API: listening on %1:%2").arg(m_config.host.toString()).arg(m_config.port));
  return true;
}

void ControlApi::setProbeTarget(const OutboundConfig *outbound) {
  // Stores a copy, so the caller's outbound need not outlive this call; a null pointer leaves a
  // default config and makes "/probe" answer unreachable.
  m_hasProbeTarget = outbound != nullptr;
  m_probeTarget = outbound ? *outbound : OutboundConfig{};
}

bool ControlApi::sameSecret(const QByteArray &given, const QByteArray &expected) {
  // Walk the expected text whatever was given, so the time depends on neither content nor match length.
  unsigned char diff = given.size() == expected.size() ? 0 : 1;
  for (qsizetype i = 0; i < expected.size(); ++i) {
    const char g = i < given.size() ? given.at(i) : char(0);
    diff |= static_cast<unsigned char>(g ^ expected.at(i));
  }
  return diff == 0;
}

void ControlApi::onNewConnection() {
  // Takes every queued connection, since one newConnection signal can stand for several.
  while (QTcpSocket *socket = m_server.nextPendingConnection()) {
    socket->setParent(this);
    QPointer<QTcpSocket> guard(socket);
    // A client that never finishes its request is dropped.
    QTimer::singleShot(5000, socket, [guard] {
      if (guard) guard->abort();
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
      // Bytes read so far live in the socket's "buffer" property between readyRead calls, because
      // a request head can arrive in several pieces.
      QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
      const qsizetype end = buffer.indexOf("\r\n\r\n");
      if (end < 0) {
        // Past 16 KiB without the blank line that ends the head, the connection is dropped.
        if (buffer.size() > 16 * 1024)
          socket->abort();
        else
          socket->setProperty("buffer", buffer);
        return;
      }
      // Stops reading, so bytes after the head, such as a body, are ignored and answer() runs
      // once.
      disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
      answer(socket, buffer.left(end));
    });
  }
}

void ControlApi::answer(QTcpSocket *socket, const QByteArray &head) {
  // Lines keep their trailing '\r' until trimmed; a request line "GET /traffic?x=1 HTTP/1.1" gives
  // method "GET" and, once the query is cut below, path "/traffic".
  const QList<QByteArray> lines = head.split('\n');
  const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
  QByteArray authorization;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines.at(i).trimmed();
    const qsizetype colon = line.indexOf(':');
    // Header names compare case-insensitively; if Authorization appears more than once, the last
    // one counts.
    if (colon > 0 && line.left(colon).trimmed().toLower() == "authorization")
      authorization = line.mid(colon + 1).trimmed();
  }
  int status = 200;
  QJsonObject body;
  const QByteArray path = request.value(1).split('?').value(0);
  // The configuration refuses an empty secret; should one get here all the same, nobody is let in.
  if (m_config.secret.isEmpty() || !sameSecret(authorization, "Bearer " + m_config.secret.toUtf8())) {
    status = 401;
    body.insert(QStringLiteral("message"), QStringLiteral("Unauthorized"));
  } else if (request.value(0) != "GET") {
    status = 405;
    body.insert(QStringLiteral("message"), QStringLiteral("Method Not Allowed"));
  } else if (path == "/traffic") {
    body.insert(QStringLiteral("up"), m_meter->up());
    body.insert(QStringLiteral("down"), m_meter->down());
  } else if (path == "/started") {
    body.insert(QStringLiteral("started"), m_started);
    if (!m_capture.isEmpty()) body.insert(QStringLiteral("capture"), m_capture);
  } else if (path == "/probe") {
    // Bounded well inside the client's own wait for an answer (3 s) and the socket's 5 s limit above.
    constexpr int kProbeTimeoutMs = 2500;
    if (!m_hasProbeTarget) {
      body.insert(QStringLiteral("reachable"), false);
      body.insert(QStringLiteral("ms"), 0);
    } else {
      // The answer is sent later from the probe's finished signal; the guard skips the reply if
      // the socket has been deleted meanwhile, for example after the 5 s abort.
      QPointer<QTcpSocket> guard(socket);
      auto *probe = new NodeProbe(m_probeTarget, kProbeTimeoutMs, this);
      connect(probe, &NodeProbe::finished, this, [this, guard](bool reachable, qint64 ms) {
        if (!reachable) EngineLog::warn(QStringLiteral("control API: probe: node not reachable"));
        if (!guard) return;
        reply(guard, 200, QJsonObject{{QStringLiteral("reachable"), reachable}, {QStringLiteral("ms"), ms}});
      });
      probe->start();
      // Returns without replying now; the lambda above replies.
      return;
    }
  } else {
    status = 404;
    body.insert(QStringLiteral("message"), QStringLiteral("Not Found"));
  }
  reply(socket, status, body);
}

void ControlApi::reply(QTcpSocket *socket, int status, const QJsonObject &body) {
  // Reason phrases for the four statuses answer() produces.
  static const QHash<int, QByteArray> reasons{
      {200, "OK"}, {401, "Unauthorized"}, {404, "Not Found"}, {405, "Method Not Allowed"}};
  const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
  QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasons.value(status) + "\r\n";
  out += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(json.size()) + "\r\n";
  if (status == 401) out += "WWW-Authenticate: Bearer\r\n";
  out += "Connection: close\r\n\r\n" + json;
  socket->write(out);
  // disconnectFromHost lets the written bytes go out before closing, and the resulting
  // disconnected signal deletes the socket through the handler set in onNewConnection().
  socket->disconnectFromHost();
}

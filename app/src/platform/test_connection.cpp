#include "platform/test_connection.h"

#include <qcoro/qcoroabstractsocket.h>
#include <qcoro/qcoroprocess.h>
#include <qcoro/qcorosignal.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTcpSocket>

namespace TestConnection {

namespace {
// Whole milliseconds of an answered test; at least 1 so that an answer never reads as "no answer".
int answeredMs(qint64 nanoseconds) { return std::max<int>(1, static_cast<int>(nanoseconds / 1000000)); }

// The socket or ping process of every test in flight, so that stopAll() can end them. Each lives in its
// test's coroutine frame; a frame left waiting when the program ends would never be freed.
QSet<QObject *> &inFlight() {
  static QSet<QObject *> running;
  return running;
}
bool g_stopped = false;

class InFlight {
 public:
  explicit InFlight(QObject *probe) : m_probe(probe) { inFlight().insert(probe); }
  ~InFlight() { inFlight().remove(m_probe); }
  InFlight(const InFlight &) = delete;
  InFlight &operator=(const InFlight &) = delete;

 private:
  QObject *m_probe;
};
}  // namespace

void stopAll() {
  g_stopped = true;
  // Copied: ending a probe may already let its test finish.
  const QSet<QObject *> running = inFlight();
  for (QObject *probe : running) {
    if (auto *socket = qobject_cast<QTcpSocket *>(probe)) {
      socket->abort();
    } else if (auto *process = qobject_cast<QProcess *>(probe)) {
      process->kill();
    }
  }
}

int testsInFlight() { return static_cast<int>(inFlight().size()); }

bool isPlainHost(const QString &host) {
  static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9._:\\[\\]-]+$"));
  return !host.isEmpty() && !host.startsWith(QLatin1Char('-')) && allowed.match(host).hasMatch();
}

QCoro::Task<int> testTCPConnection(QString host, int port, std::chrono::milliseconds limit) {
  if (g_stopped || host.isEmpty() || port <= 0 || port > 65535) co_return 0;
  QTcpSocket socket;
  const InFlight registered(&socket);
  QElapsedTimer timer;
  timer.start();
  // Waits for whichever comes first: connected, refused (or any other error), or the limit. A refused
  // connection must not cost the whole limit, or every unreachable node would stall a measuring pass.
  socket.connectToHost(host, static_cast<quint16>(port));
  const auto settled = [&socket] {
    return socket.state() == QAbstractSocket::ConnectedState ||
           socket.state() == QAbstractSocket::UnconnectedState;
  };
  while (!settled() && !g_stopped) {
    const std::chrono::milliseconds remaining = limit - std::chrono::milliseconds(timer.elapsed());
    if (remaining.count() <= 0) break;
    const auto changed = co_await qCoro(&socket, &QAbstractSocket::stateChanged, remaining);
    if (!changed.has_value()) break;
  }
  const bool connected = socket.state() == QAbstractSocket::ConnectedState;
  const qint64 elapsed = timer.nsecsElapsed();
  socket.abort();
  co_return connected ? answeredMs(elapsed) : 0;
}

int parsePingTime(const QString &output) {
  static const QRegularExpression time(QStringLiteral("time[=<]\\s*([0-9]+(?:\\.[0-9]+)?)\\s*ms"));
  const QRegularExpressionMatch m = time.match(output);
  if (!m.hasMatch()) return 0;
  const qint64 micros = static_cast<qint64>(m.captured(1).toDouble() * 1000.0 + 0.5);
  return std::max<int>(1, static_cast<int>(micros / 1000));
}

QCoro::Task<int> testUDPConnection(QString host) {
  // The host comes from the service: it must never be read by ping as an option.
  if (g_stopped || !isPlainHost(host)) co_return 0;
  QProcess process;
  const InFlight registered(&process);
  process.setProcessChannelMode(QProcess::MergedChannels);
  const QStringList args{QStringLiteral("-n"),
                         QStringLiteral("-c"),
                         QStringLiteral("1"),
                         QStringLiteral("-W"),
                         QStringLiteral("2"),
                         QStringLiteral("-i"),
                         QStringLiteral("1"),
                         QStringLiteral("-t"),
                         QStringLiteral("255"),
                         QStringLiteral("--"),
                         host};
  if (!co_await qCoro(process).start(QStringLiteral("ping"), args)) co_return 0;
  // ping ends on its own after its 2-second wait; the margin only covers a stuck resolver.
  if (!co_await qCoro(process).waitForFinished(std::chrono::milliseconds(5000))) {
    process.kill();
    process.waitForFinished(1000);
    co_return 0;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) co_return 0;
  co_return parsePingTime(QString::fromUtf8(process.readAll()));
}

}  // namespace TestConnection

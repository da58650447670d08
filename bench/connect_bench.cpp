// connect_bench: press on connect → "connected" on loopback, rule and global mode, step by step, and one
// speed pass over 200 nodes of which 40 never answer. Prints the benchmark's table rows on standard output
// and the per-step breakdown on standard error.
//
//   connect_bench [--runs N] [--passes N] [--smoke]
//
// It runs the real local service (brevane-service beside this program's build folder, or $BREVANE_SERVICE)
// and the real engine; give it folders of its own (bench/rows/connect does: XDG folders in a temporary
// folder, a private session bus), because the engine's stop path ends every engine on the machine.
#include <qcoro/qcorotask.h>
#include <tunvex_plugin.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "api/api_state.h"
#include "local_service.h"
#include "sbox/sbox.h"
#include "silent_port.h"
#include "stand_in_server.h"
#include "store/node_provider.h"
#include "store/user_info_provider.h"
#include "tunvex/proc.h"
#include "utils/connect_v.h"
#include "utils/login_succ.h"
#include "utils/poll_event.h"

namespace {

// Moments of one connect, in ms since the press.
struct Moments {
  double startCalled = -1;   // connectV reached the engine start (sign-in check, node, configuration fetched)
  double launched = -1;      // Proc launched the engine (locator, stop of old engines, clear, config written)
  double engineLogged = -1;  // the engine's first log line (process start-up)
  double engineReady = -1;   // the engine logged "engine started"
  double startedSeen = -1;   // the client read started: true
  int polls = 0;             // /started requests
};

QElapsedTimer g_clock;
// The table rows' stream: standard output as the program found it. The client's console lines, which also go
// to standard output, are sent to standard error, so that only rows reach whoever collects the table.
FILE *g_rows = stdout;
qint64 g_pressMs = 0;
qint64 g_pressEpochMs = 0;
Moments g_moments;

double sincePress() { return double(g_clock.nsecsElapsed()) / 1e6 - double(g_pressMs); }

QCoro::Task<void> timedStart(QString outbound, bool globalAgent, QString countryCode, QString prefix) {
  g_moments.startCalled = sincePress();
  co_await Sbox::engineBackend().startService(outbound, globalAgent, countryCode, prefix);
  g_moments.launched = sincePress();
}

QCoro::Task<bool> timedStarted() {
  ++g_moments.polls;
  const bool started = co_await Sbox::engineBackend().serviceStarted();
  if (started && g_moments.startedSeen < 0) g_moments.startedSeen = sincePress();
  co_return started;
}

// The engine's own moments of its latest start, from its log (wall-clock times, ms since the press).
void readEngineLog() {
  static const QRegularExpression line(QStringLiteral("^(\\S+) INFO (embedded_service .* starting|engine started)"),
                                       QRegularExpression::MultilineOption);
  auto it = line.globalMatch(Sbox::getConnectLog());
  while (it.hasNext()) {
    const auto m = it.next();
    const qint64 at = QDateTime::fromString(m.captured(1), Qt::ISODateWithMs).toMSecsSinceEpoch();
    if (at < g_pressEpochMs - 5) continue;
    if (m.captured(2).startsWith(QLatin1String("embedded_service")))
      g_moments.engineLogged = double(at - g_pressEpochMs);
    else
      g_moments.engineReady = double(at - g_pressEpochMs);
  }
}

struct Stats {
  double median = 0, low = 0, high = 0;
};

Stats stats(QList<double> values) {
  Stats s;
  values.removeIf([](double v) { return v < 0; });
  if (values.isEmpty()) return s;
  std::sort(values.begin(), values.end());
  const qsizetype n = values.size();
  s.median = n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
  s.low = values.first();
  s.high = values.last();
  return s;
}

void row(const QString &what, const Stats &s, const QString &unit, double budget, int runs) {
  const bool pass = s.median <= budget;
  const int decimals = unit == QLatin1String("s") ? 2 : 0;
  const QString text = QStringLiteral("| %1 (%2 runs) | %3 %4 | %5–%6 %4 | ≤ %7 %4 | %8 |\n")
                           .arg(what)
                           .arg(runs)
                           .arg(s.median, 0, 'f', decimals)
                           .arg(unit)
                           .arg(s.low, 0, 'f', decimals)
                           .arg(s.high, 0, 'f', decimals)
                           .arg(budget, 0, 'f', unit == QLatin1String("s") ? 0 : 0)
                           .arg(pass ? QStringLiteral("pass") : QStringLiteral("fail"));
  std::fputs(text.toUtf8().constData(), g_rows);
  std::fflush(g_rows);
}

void say(const QString &text) {
  std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stderr);
  std::fflush(stderr);
}

QCoro::Task<int> run(int runs, int passes) {
  LocalService service;
  QString error;
  if (!service.start(&error)) {
    say(QStringLiteral("connect_bench: the local service does not start: ") + error);
    co_return 1;
  }
  TunvexPlugin::registerWith(qEnvironmentVariable("BREVANE_BUILD_DIR"));
  NodeProvider::setStopLink(&stopLink);
  NodeProvider::setReadTraffic(&Sbox::links);
  Sbox::Backend timed = Sbox::engineBackend();
  timed.startService = &timedStart;
  timed.serviceStarted = &timedStarted;
  Sbox::setBackend(timed);
  ApiState::setActiveApi(service.base());
  PollEvent::setInterval(60000);
  QString digitalId;
  const QString token = service.signUp(QStringLiteral("bench"), QStringLiteral("benchPw123"), &digitalId);
  if (token.isEmpty()) {
    say(QStringLiteral("connect_bench: sign-up failed"));
    co_return 1;
  }
  co_await loginSuccInit(token);
  NodeProvider *np = NodeProvider::instance();
  while (np->measuring()) co_await np->getNodeSpeed();
  const int level = UserInfoProvider::instance()->userInfo().vipType;

  // Press → connected, rule and global mode in turn (paired: the machine's load hits both alike).
  QList<double> total[2];
  QList<Moments> moments[2];
  constexpr int kMaxFailures = 3;
  int failures = 0;
  for (int i = 0; i < runs; ++i) {
    for (int mode = 0; mode < 2; ++mode) {
      np->setGlobalAgent(mode == 1);
      g_moments = {};
      g_pressEpochMs = QDateTime::currentMSecsSinceEpoch();
      g_pressMs = g_clock.nsecsElapsed() / 1000000;
      co_await connectV(level);
      const double connected = sincePress();
      if (!np->isOn()) {
        // Every stop ends every engine on the machine: a test or another client stopping its engine
        // meanwhile ends this one too. The run is repeated, a few times at most, and said so.
        if (++failures > kMaxFailures) {
          say(QStringLiteral("connect_bench: the connect failed %1 times").arg(failures));
          co_return 1;
        }
        say(QStringLiteral("connect_bench: a connect failed (another engine user on this machine?); run repeated"));
        --mode;
        continue;
      }
      readEngineLog();
      total[mode] << connected;
      moments[mode] << g_moments;
      co_await stopLink();
    }
  }
  const QString modeName[2] = {QStringLiteral("rule"), QStringLiteral("global")};
  for (int mode = 0; mode < 2; ++mode)
    row(QStringLiteral("connect press → connected, %1 mode").arg(modeName[mode]), stats(total[mode]),
        QStringLiteral("ms"), 300, runs);

  // Per step, medians over the runs.
  say(QStringLiteral("| step (median ms, min–max) | rule | global |"));
  say(QStringLiteral("|---|---|---|"));
  struct Step {
    const char *name;
    double (*value)(const Moments &, double total);
  };
  const Step steps[] = {
      {"sign-in check, node choice, node configuration fetched", [](const Moments &m, double) { return m.startCalled; }},
      {"engine launch: locator, stop of old engines, clear, configuration written, process started",
       [](const Moments &m, double) { return m.launched - m.startCalled; }},
      {"engine process start-up (launch → its first log line)",
       [](const Moments &m, double) { return m.engineLogged - m.launched; }},
      {"engine start (first log line → \"engine started\")",
       [](const Moments &m, double) { return m.engineReady - m.engineLogged; }},
      {"client learns it (\"engine started\" → started: true read)",
       [](const Moments &m, double) { return m.startedSeen - m.engineReady; }},
      {"connected state, timer, event poll, tray", [](const Moments &m, double t) { return t - m.startedSeen; }},
      {"/started requests", [](const Moments &m, double) { return double(m.polls); }},
  };
  for (const Step &step : steps) {
    QString line = QStringLiteral("| %1 |").arg(QString::fromUtf8(step.name));
    for (int mode = 0; mode < 2; ++mode) {
      QList<double> values;
      for (qsizetype i = 0; i < moments[mode].size(); ++i)
        values << step.value(moments[mode].at(i), total[mode].at(i));
      const Stats s = stats(values);
      line += QStringLiteral(" %1 (%2–%3) |").arg(s.median, 0, 'f', 0).arg(s.low, 0, 'f', 0).arg(s.high, 0, 'f', 0);
    }
    say(line);
  }
  // The first step's parts, timed on their own.
  QList<double> stops;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    co_await Proc::stop();
    stops << double(t.nsecsElapsed()) / 1e6;
  }
  const Stats stopStats = stats(stops);
  say(QStringLiteral("| of which locator + killall + clear, no engine running | %1 (%2–%3) | |")
          .arg(stopStats.median, 0, 'f', 0)
          .arg(stopStats.low, 0, 'f', 0)
          .arg(stopStats.high, 0, 'f', 0));

  // The speed pass: 200 nodes, 40 of them silent (a port whose accept queue is full drops every SYN), the
  // silent ones spread over the catalogue; the catalogue comes from a stand-in service.
  if (passes > 0) {
    SilentPort silent;
    QTcpServer answering;
    answering.listen(QHostAddress::LocalHost);
    QObject::connect(&answering, &QTcpServer::newConnection, &answering, [&answering] {
      while (QTcpSocket *s = answering.nextPendingConnection()) s->deleteLater();
    });
    QJsonArray nodes;
    for (int i = 0; i < 200; ++i) {
      const bool quiet = i % 5 == 2;
      nodes.append(QJsonObject{{"id", 5000 + i},
                               {"name", QStringLiteral("bench %1").arg(i)},
                               {"ip", "127.0.0.1"},
                               {"port", QString::number(quiet ? silent.port() : answering.serverPort())},
                               {"vip_type", 1}});
    }
    const QJsonObject country{{"code", "JP"}, {"name", "Japan"}, {"nodes", nodes}};
    const QJsonObject root{
        {"code", 200},
        {"data", QJsonObject{{"groups", QJsonArray{QJsonObject{{"id", 1}, {"countries", QJsonArray{country}}}}}}}};
    const QByteArray catalogue = QJsonDocument(root).toJson(QJsonDocument::Compact);
    StandInServer standIn;
    standIn.setHandler([&](const StandInServer::Request &r) {
      if (r.path == QLatin1String("/api/server/node/tree")) return StandInServer::json(catalogue);
      return StandInServer::Reply{};
    });
    ApiState::setActiveApi(standIn.base());
    QList<double> seconds;
    for (int i = 0; i < passes; ++i) {
      QElapsedTimer t;
      t.start();
      co_await np->setNodeList(true);  // starts the pass
      while (np->measuring()) co_await np->getNodeSpeed();
      seconds << double(t.nsecsElapsed()) / 1e9;
      int answered = 0;
      for (const int id : np->speedTable().ids()) answered += np->speedOf(id) > 0 ? 1 : 0;
      if (np->speedTable().size() != 200 || answered != 160) {
        say(QStringLiteral("connect_bench: the pass measured %1 nodes, %2 answered")
                .arg(np->speedTable().size())
                .arg(answered));
        co_return 1;
      }
    }
    row(QStringLiteral("speed pass, 200 nodes of which 40 never answer"), stats(seconds), QStringLiteral("s"),
        12, passes);
  }
  co_return 0;
}

QCoro::Task<void> runAndExit(int runs, int passes) {
  const int rc = co_await run(runs, passes);
  QCoreApplication::exit(rc);
}

}  // namespace

int main(int argc, char *argv[]) {
  const int rowsFd = ::dup(STDOUT_FILENO);
  if (rowsFd >= 0 && ::dup2(STDERR_FILENO, STDOUT_FILENO) >= 0) g_rows = ::fdopen(rowsFd, "w");
  if (!g_rows) g_rows = stderr;
  QCoreApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Brevane"));
  QCoreApplication::setApplicationName(QStringLiteral("brevaneVPN"));
  QCommandLineParser parser;
  parser.addOption({QStringLiteral("runs"), QStringLiteral("connects per mode"), QStringLiteral("n"),
                    QStringLiteral("10")});
  parser.addOption({QStringLiteral("passes"), QStringLiteral("speed passes"), QStringLiteral("n"),
                    QStringLiteral("3")});
  parser.addOption({QStringLiteral("smoke"), QStringLiteral("one connect per mode, no speed pass")});
  parser.process(app);
  const bool smoke = parser.isSet(QStringLiteral("smoke"));
  const int runs = smoke ? 1 : std::max(1, parser.value(QStringLiteral("runs")).toInt());
  const int passes = smoke ? 0 : std::max(0, parser.value(QStringLiteral("passes")).toInt());
  g_clock.start();
  QTimer::singleShot(0, &app, [runs, passes] { runAndExit(runs, passes); });
  return app.exec();
}

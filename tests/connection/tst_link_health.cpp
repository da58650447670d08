#include <qcoro/qcorotask.h>
#include <tunvex_plugin.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "api/api_state.h"
#include "engine_marker.h"
#include "free_port.h"
#include "local_service.h"
#include "platform/network_watch.h"
#include "platform/preferences.h"
#include "sbox/sbox.h"
#include "store/node_provider.h"
#include "store/user_info_provider.h"
#include "tunvex/config.h"
#include "tunvex/tunvex.h"
#include "ui/shell/shell_state.h"
#include "ui/wiring.h"
#include "utils/connect_v.h"
#include "utils/link_health.h"
#include "utils/login_succ.h"
#include "utils/poll_event.h"
#include "utils/ui_port.h"

// A running connection that loses its node, its engine or its network, with the real service (whose node
// servers are real SOCKS5 processes on loopback) and the real engine. The desktop's proxy settings are a
// stand-in gsettings over files in a temporary folder.
class TstLinkHealth : public QObject {
  Q_OBJECT

  LocalService m_service;
  QString m_digitalId;
  QTemporaryDir m_bin, m_keys;
  QByteArray m_savedPath;

  NodeProvider *np() { return NodeProvider::instance(); }
  LinkHealth *health() { return LinkHealth::instance(); }
  int reports(const QString &what) {
    return m_service.requestPaths(100000).count(QStringLiteral("/api/user/device/") + what);
  }
  int level() { return UserInfoProvider::instance()->userInfo().vipType; }

  static QString markerPath() { return EngineMarker::path(); }
  static qint64 enginePid() { return EngineMarker::pid(); }
  static bool alive(qint64 pid) { return EngineMarker::alive(pid); }
  static QByteArray cmdline(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static qint64 parentOf(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray stat = f.readAll();
    // "pid (name) state ppid ...": the name may hold blanks, so read after its closing parenthesis.
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
  }
  // The node server of `nodeId`: the one child of this test's service that listens on the node's port.
  qint64 nodeServerPid(int nodeId) {
    QString port;
    for (const auto &group : np()->nodeList())
      for (const auto &country : group.countries)
        for (const auto &node : country.nodes)
          if (node.id == nodeId) port = node.port;
    if (port.isEmpty()) return 0;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs)) {
      bool ok = false;
      const qint64 pid = entry.toLongLong(&ok);
      if (!ok || parentOf(pid) != m_service.processId()) continue;
      const QList<QByteArray> args = cmdline(pid).split('\0');
      const qsizetype p = args.indexOf("-p");
      if (p >= 0 && args.value(p + 1) == port.toLatin1()) return pid;
    }
    return 0;
  }
  // A stopped node server: the system still accepts connections on its port, but nothing answers them (the
  // service would start a node server that ended again at once). Cleanup lets it go on.
  QList<qint64> m_stoppedNodes;
  void stopNodeServer(int nodeId) {
    const qint64 pid = nodeServerPid(nodeId);
    QVERIFY2(pid > 1, "no node server found for the node");
    QVERIFY(::kill(static_cast<pid_t>(pid), SIGSTOP) == 0);
    m_stoppedNodes << pid;
  }

  void connectNow() {
    QTRY_COMPARE(np()->connectionState(), NodeProvider::Disconnected);
    const int connects = reports(QStringLiteral("connect"));
    QCoro::waitFor(connectV(level()));
    QVERIFY2(np()->isOn(), "the engine did not report started");
    // The report goes out without being awaited; a case counts from after it.
    QTRY_COMPARE(reports(QStringLiteral("connect")), connects + 1);
    QCOMPARE(np()->connectionState(), NodeProvider::Connected);
    // The engine says "started" once its inbound listens, and writes its marker as it points the desktop at
    // the inbound right after: on a busy machine the marker can come a moment later.
    QTRY_VERIFY(alive(enginePid()));
  }
  void chooseNode(int nodeId) {
    NodeListTypeGroupsCountriesNodes chosen;
    QString code;
    for (const auto &group : np()->nodeList())
      for (const auto &country : group.countries)
        for (const auto &node : country.nodes)
          if (node.id == nodeId) {
            chosen = node;
            code = country.code;
          }
    QVERIFY(chosen.id == nodeId);
    QCoro::waitFor(np()->setCheckNode(chosen, code, level()));
    QCOMPARE(np()->checkNode().id, nodeId);
  }
  void chooseAutomatic() {
    if (np()->checkNode().id != 0) QCoro::waitFor(np()->setCheckNode({}, QStringLiteral("CN"), level()));
  }

 private slots:
  void initTestCase() {
    QVERIFY(!qEnvironmentVariableIsEmpty("BREVANE_TEST_ROOT"));
    QVERIFY(QFile::link(QDir(qEnvironmentVariable("BREVANE_SOURCE_DIR"))
                            .filePath(QStringLiteral("tests/engine/fake_gsettings")),
                        m_bin.filePath(QStringLiteral("gsettings"))));
    m_savedPath = qgetenv("PATH");
    qputenv("PATH", m_bin.path().toLocal8Bit() + ':' + m_savedPath);
    qputenv("FAKE_GSETTINGS_DIR", m_keys.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
      qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");

    // Only what a case asks for: no look every 30 s, and no back-off between the cases' events.
    LinkHealth::setProbeInterval(std::chrono::minutes(10));
    LinkHealth::setBackoff(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
    wireApplication();
    if (!QFile::exists(LocalService::binary())) QSKIP("brevane-service is not built");
    QVERIFY(m_service.start());
    TunvexPlugin::registerWith(qEnvironmentVariable("BREVANE_BUILD_DIR"));
    // Another run on this machine may hold the deployment's control port.
    Config::setControlPort(freeLoopbackPort());
    ApiState::setActiveApi(m_service.base());
    PollEvent::setInterval(1000);
    const QString token = m_service.signUp(QStringLiteral("heal"), QStringLiteral("secretPw12"), &m_digitalId);
    QVERIFY(!token.isEmpty());
    QVERIFY(m_service.setMembership(m_digitalId, 3));
    QCoro::waitFor(loginSuccInit(token));
    QVERIFY(UserInfoProvider::instance()->isLogin());
    QTRY_VERIFY_WITH_TIMEOUT(!np()->measuring(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(level() == 3, 10000);
  }

  void init() { health()->resetForTests(); }

  // A failed case leaves no connection to the next; a node stopped by a case is measured as gone.
  void cleanup() {
    for (const qint64 pid : std::as_const(m_stoppedNodes)) ::kill(static_cast<pid_t>(pid), SIGCONT);
    m_stoppedNodes.clear();
    QCoro::waitFor(stopLink());
    QTRY_VERIFY_WITH_TIMEOUT(!health()->recovering(), 30000);
    chooseAutomatic();
    QCoro::waitFor(np()->getNodeSpeed());
  }

  void cleanupTestCase() {
    for (const qint64 pid : std::as_const(m_stoppedNodes)) ::kill(static_cast<pid_t>(pid), SIGCONT);
    QCoro::waitFor(stopLink());
    QCoro::waitFor(Sbox::stopService());
    qputenv("PATH", m_savedPath);
  }

  // The engine's look at the node needs the node and nothing else: the running node answers, a stopped one
  // does not, and an engine that is gone is told apart from a node that is gone.
  void probeLooksAtTheNode() {
    connectNow();
    if (QTest::currentTestFailed()) return;
    LinkProbe probe = QCoro::waitFor(Sbox::probe());
    QVERIFY(probe.reached);
    QVERIFY(probe.reachable);
    // Stopping the node the engine uses (automatic: the fastest one) makes it unreachable within the bound.
    // Nothing reacts to it until an event: the look every 30 s is switched off here.
    stopNodeServer(np()->connectNodeId());
    if (QTest::currentTestFailed()) return;
    QElapsedTimer t;
    t.start();
    probe = QCoro::waitFor(Sbox::probe());
    QVERIFY(probe.reached);
    QVERIFY(!probe.reachable);
    QVERIFY(t.elapsed() < 4000);
    QCoro::waitFor(stopLink());
    probe = QCoro::waitFor(Sbox::probe());
    QVERIFY(!probe.reached);
  }

  // A network change with the node gone: automatic mode moves to the next fastest node that answers; a
  // chosen node ends the connection and says so. Either way: one toast, the service hears of it, and the
  // home page never shows "connected" between the failed look and the outcome.
  void nodeStoppedWhileConnected_data() {
    QTest::addColumn<bool>("automatic");
    QTest::newRow("automatic: next fastest node") << true;
    QTest::newRow("chosen node: disconnected") << false;
  }
  void nodeStoppedWhileConnected() {
    QFETCH(bool, automatic);
    if (!automatic) chooseNode(np()->getFastestNodeId(level()));
    if (QTest::currentTestFailed()) return;
    connectNow();
    if (QTest::currentTestFailed()) return;
    const int oldNode = np()->connectNodeId();
    const int connectsBefore = reports(QStringLiteral("connect"));
    const int disconnectsBefore = reports(QStringLiteral("disconnect"));
    QSignalSpy toasts(UiPort::instance(), &UiPort::toastRequested);
    QSignalSpy started(health(), &LinkHealth::recoveryStarted);
    QSignalSpy finished(health(), &LinkHealth::recoveryFinished);
    bool shownConnectedWhileBroken = false;
    bool sawReconnecting = false;
    auto watch = connect(ShellState::instance(), &ShellState::changed, this, [&] {
      if (ShellState::instance()->reconnecting()) sawReconnecting = true;
      if (health()->lastProbeFailed() && ShellState::instance()->connected()) shownConnectedWhileBroken = true;
    });
    stopNodeServer(oldNode);
    if (QTest::currentTestFailed()) return;
    NetworkWatch::instance()->simulateNetworkChange();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 90000);
    disconnect(watch);
    QCOMPARE(started.size(), 1);
    QVERIFY(sawReconnecting);
    QVERIFY(!shownConnectedWhileBroken);
    QCOMPARE(toasts.size(), 1);
    if (automatic) {
      QCOMPARE(finished.at(0).at(1).toBool(), true);
      QVERIFY(np()->isOn());
      QCOMPARE(np()->connectionState(), NodeProvider::Connected);
      QVERIFY(np()->connectNodeId() != oldNode);
      QCOMPARE(finished.at(0).at(2).toInt(), np()->connectNodeId());
      QVERIFY2(toasts.at(0).at(0).toString().startsWith(QStringLiteral("原节点无法连接，已切换到")),
               qPrintable(toasts.at(0).at(0).toString()));
      QVERIFY(ShellState::instance()->connected());
      const LinkProbe probe = QCoro::waitFor(Sbox::probe());
      QVERIFY(probe.reachable);
      QTRY_COMPARE(reports(QStringLiteral("connect")), connectsBefore + 1);
      QCOMPARE(reports(QStringLiteral("disconnect")), disconnectsBefore + 1);
    } else {
      QCOMPARE(finished.at(0).at(1).toBool(), false);
      QVERIFY(!np()->isOn());
      QCOMPARE(np()->connectionState(), NodeProvider::Disconnected);
      QCOMPARE(toasts.at(0).at(0).toString(), QStringLiteral("所选节点无法连接，连接已断开"));
      QCOMPARE(reports(QStringLiteral("connect")), connectsBefore);
      QCOMPARE(reports(QStringLiteral("disconnect")), disconnectsBefore + 1);
      QVERIFY(!PollEvent::isPolling());
      // The user's choice stays.
      QCOMPARE(np()->checkNode().id, oldNode);
    }
  }

  // The engine dies: started again once on the same node; when it dies again the connection ends, says so,
  // and stays ended.
  void engineKilledTwice() {
    connectNow();
    if (QTest::currentTestFailed()) return;
    const int node = np()->connectNodeId();
    QSignalSpy toasts(UiPort::instance(), &UiPort::toastRequested);
    QSignalSpy finished(health(), &LinkHealth::recoveryFinished);
    const qint64 first = enginePid();
    QVERIFY(first > 1 && ::kill(static_cast<pid_t>(first), SIGKILL) == 0);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 40000);
    QCOMPARE(finished.at(0).at(0).value<LinkHealth::Trigger>(), LinkHealth::EngineLost);
    QCOMPARE(finished.at(0).at(1).toBool(), true);
    QVERIFY(np()->isOn());
    QCOMPARE(np()->connectNodeId(), node);
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.at(0).at(0).toString(), QStringLiteral("引擎已停止，已重新启动并恢复连接"));
    QTRY_VERIFY(alive(enginePid()) && enginePid() != first);
    const int disconnectsBefore = reports(QStringLiteral("disconnect"));

    const qint64 second = enginePid();
    QVERIFY(second > 1 && ::kill(static_cast<pid_t>(second), SIGKILL) == 0);
    QTRY_VERIFY_WITH_TIMEOUT(!np()->isOn(), 30000);
    QTRY_COMPARE(np()->connectionState(), NodeProvider::Disconnected);
    QTRY_COMPARE(toasts.size(), 2);
    QCOMPARE(toasts.at(1).at(0).toString(), QStringLiteral("引擎再次停止，连接已断开"));
    QCOMPARE(finished.size(), 1);  // no second restart
    QCOMPARE(reports(QStringLiteral("disconnect")), disconnectsBefore + 1);
    QTest::qWait(3000);
    QVERIFY(!np()->isOn());
    QVERIFY(!alive(enginePid()));

    // A new connection has its own restart.
    connectNow();
    if (QTest::currentTestFailed()) return;
    const qint64 third = enginePid();
    QVERIFY(third > 1 && ::kill(static_cast<pid_t>(third), SIGKILL) == 0);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 40000);
    QCOMPARE(finished.at(1).at(1).toBool(), true);
    QVERIFY(np()->isOn());
  }

  // One network change or wake-up is one look at the node; a healthy node changes nothing.
  void oneEventOneProbe_data() {
    QTest::addColumn<bool>("resume");
    QTest::newRow("network change") << false;
    QTest::newRow("wake from sleep") << true;
  }
  void oneEventOneProbe() {
    QFETCH(bool, resume);
    connectNow();
    if (QTest::currentTestFailed()) return;
    QSignalSpy probes(health(), &LinkHealth::probed);
    QSignalSpy toasts(UiPort::instance(), &UiPort::toastRequested);
    if (resume)
      NetworkWatch::instance()->simulateResume();
    else
      NetworkWatch::instance()->simulateNetworkChange();
    QTRY_COMPARE(probes.size(), 1);
    QTest::qWait(2000);
    QCOMPARE(probes.size(), 1);
    QCOMPARE(probes.at(0).at(0).value<LinkHealth::Trigger>(),
             resume ? LinkHealth::Resume : LinkHealth::NetworkChange);
    QCOMPARE(probes.at(0).at(2).toBool(), true);
    QCOMPARE(toasts.size(), 0);
    QCOMPARE(np()->connectionState(), NodeProvider::Connected);
    // Disconnected, an event looks at nothing.
    QCoro::waitFor(stopLink());
    NetworkWatch::instance()->simulateNetworkChange();
    QTest::qWait(500);
    QCOMPARE(probes.size(), 1);
  }

  // A disconnect the client did not start itself is never undone: not by a later event, and not by a
  // recovery that was running when it came.
  void disconnectsAreNeverUndone_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("user, then a network change") << QStringLiteral("user");
    QTest::newRow("service forces it, then a network change") << QStringLiteral("forced");
    QTest::newRow("user, while an engine restart runs") << QStringLiteral("during-recovery");
    QTest::newRow("a node change, while an engine restart runs") << QStringLiteral("node-change-during-recovery");
  }
  void disconnectsAreNeverUndone() {
    QFETCH(QString, how);
    connectNow();
    if (QTest::currentTestFailed()) return;
    const int connectsBefore = reports(QStringLiteral("connect"));
    QSignalSpy finished(health(), &LinkHealth::recoveryFinished);
    if (how == QLatin1String("user")) {
      QCoro::waitFor(stopLink());
    } else if (how == QLatin1String("forced")) {
      QCOMPARE(m_service.adminCommand({QStringLiteral("queue-event"), QStringLiteral("user"), m_digitalId,
                                       QStringLiteral("connectForceOffline")}),
               0);
      QTRY_VERIFY_WITH_TIMEOUT(!np()->isOn(), 15000);
    } else {
      QSignalSpy started(health(), &LinkHealth::recoveryStarted);
      QVERIFY(::kill(static_cast<pid_t>(enginePid()), SIGKILL) == 0);
      QTRY_COMPARE_WITH_TIMEOUT(started.size(), 1, 10000);
      QCOMPARE(ShellState::instance()->reconnecting(), true);
      if (how == QLatin1String("during-recovery")) {
        QCoro::waitFor(stopLink());
      } else {
        int other = 0;
        for (const int id : np()->speedTable().ids())
          if (id != np()->connectNodeId() && np()->speedOf(id) > 0) other = id;
        QVERIFY(other != 0);
        chooseNode(other);
      }
      QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
      QCOMPARE(finished.at(0).at(1).toBool(), false);
    }
    QTRY_COMPARE(np()->connectionState(), NodeProvider::Disconnected);
    NetworkWatch::instance()->simulateNetworkChange();
    NetworkWatch::instance()->simulateResume();
    QTest::qWait(3000);
    QVERIFY(!np()->isOn());
    QCOMPARE(np()->connectionState(), NodeProvider::Disconnected);
    QCOMPARE(reports(QStringLiteral("connect")), connectsBefore);
    const LinkProbe probe = QCoro::waitFor(Sbox::probe());
    QVERIFY2(!probe.reached, "an engine runs after the disconnect");
  }

  // The service (and with it every node) is down: one recovery, one toast, then quiet, however many
  // events follow. Last, because the service stays down.
  void noStormWhileTheServiceIsDown() {
    connectNow();
    if (QTest::currentTestFailed()) return;
    LinkHealth::setBackoff(std::chrono::seconds(30), std::chrono::minutes(5));
    QSignalSpy started(health(), &LinkHealth::recoveryStarted);
    QSignalSpy probes(health(), &LinkHealth::probed);
    QSignalSpy toasts(UiPort::instance(), &UiPort::toastRequested);
    m_service.stop();
    for (int i = 0; i < 10; ++i) {
      NetworkWatch::instance()->simulateNetworkChange();
      if (i % 2) NetworkWatch::instance()->simulateResume();
      QTest::qWait(300);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!np()->isOn() && !health()->recovering(), 60000);
    for (int i = 0; i < 5; ++i) {
      NetworkWatch::instance()->simulateNetworkChange();
      QTest::qWait(200);
    }
    QTest::qWait(2000);
    QCOMPARE(started.size(), 1);
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.at(0).at(0).toString(), QStringLiteral("暂无可用节点，连接已断开"));
    QVERIFY(probes.size() <= 10);
    QCOMPARE(np()->connectionState(), NodeProvider::Disconnected);
    LinkHealth::setBackoff(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
  }
};

QTEST_GUILESS_MAIN(TstLinkHealth)
#include "tst_link_health.moc"

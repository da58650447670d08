#include <qcoro/qcorotask.h>
#include <tunvex_plugin.h>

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
#include "platform/preferences.h"
#include "sbox/sbox.h"
#include "store/node_provider.h"
#include "store/user_info_provider.h"
#include "tunvex/config.h"
#include "tunvex/tunvex.h"
#include "ui/startup/app_loader_controller.h"
#include "ui/wiring.h"
#include "utils/connect_v.h"
#include "utils/login_succ.h"
#include "utils/poll_event.h"
#include "utils/ui_port.h"

// Crashes around a running connection, with the real service and the real engine. The desktop's proxy
// settings are a stand-in gsettings over files in a temporary folder, never the real ones.
class TstCrashRecovery : public QObject {
  Q_OBJECT

  LocalService m_service;
  QString m_digitalId;
  QTemporaryDir m_bin, m_keys;
  QByteArray m_savedPath;

  NodeProvider *np() { return NodeProvider::instance(); }
  int disconnectReports() {
    return m_service.requestPaths(100000).count(QStringLiteral("/api/user/device/disconnect"));
  }
  int level() { return UserInfoProvider::instance()->userInfo().vipType; }

  QString key(const QString &schema, const QString &name) {
    QFile f(m_keys.filePath(schema + QLatin1Char(' ') + name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
  }
  void setKey(const QString &schema, const QString &name, const QByteArray &value) {
    QFile f(m_keys.filePath(schema + QLatin1Char(' ') + name));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(value + '\n');
  }
  // The user's own settings, as set before the first connection.
  bool userProxy() {
    return key(QStringLiteral("org.gnome.system.proxy"), QStringLiteral("mode")) == QLatin1String("'auto'") &&
           key(QStringLiteral("org.gnome.system.proxy.http"), QStringLiteral("host")) ==
               QLatin1String("'corp.proxy'");
  }
  bool proxyOnEngine() {
    return key(QStringLiteral("org.gnome.system.proxy"), QStringLiteral("mode")) ==
               QLatin1String("'manual'") &&
           key(QStringLiteral("org.gnome.system.proxy.http"), QStringLiteral("host")) ==
               QLatin1String("'127.0.0.1'");
  }
  static QString markerPath() { return EngineMarker::path(); }
  static QString autostartPath() {
    return QDir(qEnvironmentVariable("XDG_CONFIG_HOME"))
        .filePath(QStringLiteral("autostart/brevane-restore-proxy.desktop"));
  }
  static qint64 enginePid() { return EngineMarker::pid(); }
  static bool alive(qint64 pid) { return EngineMarker::alive(pid); }
  // Only ever a single process that was read from the marker (0 or less would signal a whole group).
  static bool killEngine(qint64 pid) { return pid > 1 && ::kill(static_cast<pid_t>(pid), SIGKILL) == 0; }

  void connectNow() {
    QTRY_COMPARE(np()->connectionState(), NodeProvider::Disconnected);
    QCoro::waitFor(connectV(level()));
    QVERIFY2(np()->isOn(), "the engine did not report started");
    // The engine reports started once its inbound listens and points the desktop at it right after.
    QTRY_VERIFY(proxyOnEngine() && QFile::exists(autostartPath()));
    QVERIFY(alive(enginePid()));
  }

 private slots:
  void initTestCase() {
    QVERIFY(!qEnvironmentVariableIsEmpty("BREVANE_TEST_ROOT"));  // own XDG folders, removed afterwards
    // The stand-in gsettings, for this process and the engines it starts.
    QVERIFY(QFile::link(QDir(qEnvironmentVariable("BREVANE_SOURCE_DIR"))
                            .filePath(QStringLiteral("tests/engine/fake_gsettings")),
                        m_bin.filePath(QStringLiteral("gsettings"))));
    m_savedPath = qgetenv("PATH");
    qputenv("PATH", m_bin.path().toLocal8Bit() + ':' + m_savedPath);
    qputenv("FAKE_GSETTINGS_DIR", m_keys.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
      qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    setKey(QStringLiteral("org.gnome.system.proxy"), QStringLiteral("mode"), "'auto'");
    setKey(QStringLiteral("org.gnome.system.proxy.http"), QStringLiteral("host"), "'corp.proxy'");

    wireApplication();
    if (!QFile::exists(LocalService::binary())) QSKIP("brevane-service is not built");
    QVERIFY(m_service.start());
    TunvexPlugin::registerWith(qEnvironmentVariable("BREVANE_BUILD_DIR"));
    // Another run on this machine may hold the deployment's control port.
    Config::setControlPort(freeLoopbackPort());
    ApiState::setActiveApi(m_service.base());
    PollEvent::setInterval(2000);
    const QString token =
        m_service.signUp(QStringLiteral("crash"), QStringLiteral("secretPw12"), &m_digitalId);
    QVERIFY(!token.isEmpty());
    QCoro::waitFor(loginSuccInit(token));
    QVERIFY(UserInfoProvider::instance()->isLogin());
    QTRY_VERIFY_WITH_TIMEOUT(!np()->measuring(), 60000);
  }

  // A failed case leaves no connection to the next.
  void cleanup() { QCoro::waitFor(stopLink()); }

  void cleanupTestCase() {
    QCoro::waitFor(stopLink());
    QCoro::waitFor(Sbox::stopService());
    qputenv("PATH", m_savedPath);
  }

  // The engine dies under a running connection: within two readings the client notices, starts it again
  // once on the same node and says so. When it dies again the client runs its disconnect path, says so, and
  // the desktop gets its own proxy back.
  void engineKilledWhileConnected() {
    connectNow();
    if (QTest::currentTestFailed()) return;
    const int node = np()->connectNodeId();
    QSignalSpy toasts(UiPort::instance(), &UiPort::toastRequested);
    QSignalSpy tray(UiPort::instance(), &UiPort::trayConnectedChanged);
    // Whatever the store shows after the engine is gone, it is never a connection with traffic moving.
    QList<NodeProvider::ConnectionState> states;
    auto watch = connect(np(), &NodeProvider::changed, this, [&] { states << np()->connectionState(); });
    QElapsedTimer sinceKill;
    const qint64 first = enginePid();
    QVERIFY(killEngine(first));
    sinceKill.start();
    QTRY_VERIFY_WITH_TIMEOUT(np()->connectionState() != NodeProvider::Connected, 6000);
    qInfo("the client left \"connected\" %lld ms after the engine was killed", sinceKill.elapsed());
    QTRY_COMPARE_WITH_TIMEOUT(toasts.size(), 1, 30000);
    QCOMPARE(toasts.at(0).at(0).toString(), QStringLiteral("引擎已停止，已重新启动并恢复连接"));
    QVERIFY(states.contains(NodeProvider::Reconnecting));
    QCOMPARE(np()->connectionState(), NodeProvider::Connected);
    QCOMPARE(np()->connectNodeId(), node);
    QVERIFY(proxyOnEngine());
    QTRY_VERIFY(alive(enginePid()) && enginePid() != first);
    QCOMPARE(tray.size(), 0);
    QVERIFY(PollEvent::isPolling());

    // It dies again: the connection ends.
    states.clear();
    const int disconnectsBefore = disconnectReports();
    QVERIFY(killEngine(enginePid()));
    sinceKill.restart();
    QTRY_VERIFY_WITH_TIMEOUT(np()->connectionState() != NodeProvider::Connected, 6000);
    QTRY_VERIFY_WITH_TIMEOUT(!np()->isOn(), 30000);
    QTRY_COMPARE(np()->connectionState(), NodeProvider::Disconnected);
    qInfo("disconnected %lld ms after the engine was killed again", sinceKill.elapsed());
    disconnect(watch);
    QVERIFY(states.contains(NodeProvider::Disconnecting));
    QTRY_COMPARE(toasts.size(), 2);
    QCOMPARE(toasts.at(1).at(0).toString(), QStringLiteral("引擎再次停止，连接已断开"));
    QCOMPARE(tray.size(), 1);
    QCOMPARE(tray.at(0).at(0).toBool(), false);
    QVERIFY(!PollEvent::isPolling());
    QCOMPARE(np()->connectionDuration(), 0);
    QCOMPARE(np()->up() + np()->down(), 0);
    QCOMPARE(Preferences::instance().getInt(QStringLiteral("connectNodeId")), 0);
    QCOMPARE(disconnectReports(), disconnectsBefore + 1);
    // The stop path's clean-up put the user's settings back and removed the login-time repair.
    QVERIFY(userProxy());
    QVERIFY(!QFile::exists(autostartPath()));
    QVERIFY(!QFile::exists(markerPath()));

    // The next connection works as before.
    connectNow();
    if (QTest::currentTestFailed()) return;
    QCoro::waitFor(stopLink());
    QVERIFY(userProxy());
    QVERIFY(!QFile::exists(autostartPath()));
  }

  // The client dies while connected, with its engine still running or gone too (a power cut). The next
  // start stops the old engine, puts the proxy back and tells the service once.
  void clientKilledWhileConnected_data() {
    QTest::addColumn<bool>("engineDiesToo");
    QTest::newRow("engine left running") << false;
    QTest::newRow("engine gone too") << true;
  }
  void clientKilledWhileConnected() {
    QFETCH(bool, engineDiesToo);
    connectNow();
    if (QTest::currentTestFailed()) return;
    const int nodeId = np()->connectNodeId();
    const qint64 pid = enginePid();
    // What is left of a client killed now: its preferences and the engine; nothing of its memory.
    closePollEvent();
    np()->resetForTests();
    if (engineDiesToo) {
      QVERIFY(killEngine(pid));
      QTRY_VERIFY(!alive(pid));
    }
    QVERIFY(proxyOnEngine());
    QCOMPARE(Preferences::instance().getInt(QStringLiteral("connectNodeId")), nodeId);
    const int disconnectsBefore = disconnectReports();

    // The next start: the engine clean-up, then the node store's start-up.
    QCoro::waitFor(Tunvex::clean());
    QTRY_VERIFY(!alive(pid));
    // The engine restores the user's settings itself as it stops.
    QTRY_VERIFY(userProxy() && !QFile::exists(autostartPath()));
    QCoro::waitFor(AppLoaderController::initNodes());
    QCOMPARE(disconnectReports(), disconnectsBefore + 1);
    QVERIFY(!np()->isOn());
    // Once: the start after that has nothing left to report.
    QCoro::waitFor(AppLoaderController::initNodes());
    QCOMPARE(disconnectReports(), disconnectsBefore + 1);
    QTRY_VERIFY_WITH_TIMEOUT(!np()->measuring(), 60000);
  }
};

QTEST_GUILESS_MAIN(TstCrashRecovery)
#include "tst_crash_recovery.moc"

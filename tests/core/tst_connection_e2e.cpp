#include <qcoro/qcorotask.h>
#include <tunvex_plugin.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include "api/api_state.h"
#include "api/http.h"
#include "free_port.h"
#include "local_service.h"
#include "platform/credential_store.h"
#include "platform/preferences.h"
#include "sbox/sbox.h"
#include "store/node_provider.h"
#include "store/user_info_provider.h"
#include "tunvex/config.h"
#include "ui/home/home_controller.h"
#include "ui/wiring.h"
#include "utils/connect_v.h"
#include "utils/login_succ.h"
#include "utils/poll_event.h"
#include "utils/ui_port.h"

namespace {

LocalService *g_service = nullptr;
// Whether the service had the disconnect report when the engine was told to stop.
int g_stopsAfterReport = 0;
int g_stops = 0;

QCoro::Task<void> stopAfterLooking() {
  ++g_stops;
  if (g_service->requestPaths(20).contains(QStringLiteral("/api/user/device/disconnect")))
    ++g_stopsAfterReport;
  co_await Sbox::engineBackend().stopService();
}

}  // namespace

// One user's connection end to end: the real service with its SOCKS5 nodes, the real engine, bytes through
// the engine's inbound, server events and the node configuration refused by the service.
class TstConnectionE2e : public QObject {
  Q_OBJECT

  LocalService m_service;
  QString m_digitalId;
  QString m_password = QStringLiteral("secretPw12");

  NodeProvider *np() { return NodeProvider::instance(); }

  QString signUp() { return m_service.signUp(QStringLiteral("e2e"), m_password, &m_digitalId); }

  // The inbound port the engine logged at its latest start.
  static int inboundPort() {
    static const QRegularExpression listening(
        QStringLiteral("inbound/mixed\\[in_mixed\\]: listening on 127\\.0\\.0\\.1:([0-9]+)"));
    int port = 0;
    auto it = listening.globalMatch(Sbox::getConnectLog());
    while (it.hasNext()) port = it.next().captured(1).toInt();
    return port;
  }

 private slots:
  void initTestCase() {
    wireApplication();
    if (!QFile::exists(LocalService::binary())) QSKIP("brevane-service is not built");
    QVERIFY(m_service.start());
    g_service = &m_service;
    TunvexPlugin::registerWith(qEnvironmentVariable("BREVANE_BUILD_DIR"));
    // Another run on this machine may hold the deployment's control port.
    Config::setControlPort(freeLoopbackPort());
    Sbox::Backend engine = Sbox::engineBackend();
    engine.stopService = &stopAfterLooking;
    Sbox::setBackend(engine);
    ApiState::setActiveApi(m_service.base());
    PollEvent::setInterval(2000);
    const QString token = signUp();
    QVERIFY(!token.isEmpty());
    QCoro::waitFor(loginSuccInit(token));
    QVERIFY(UserInfoProvider::instance()->isLogin());
    QCOMPARE(UserInfoProvider::instance()->userInfo().digitalId, m_digitalId);
    QVERIFY(!np()->nodeList().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!np()->measuring(), 60000);
  }

  void cleanupTestCase() {
    if (g_service) QCoro::waitFor(stopLink());
    QCoro::waitFor(Sbox::stopService());
  }

  void automaticConnectCarriesTraffic() {
    np()->speedTable().clear();
    QCOMPARE(np()->checkNode().id, 0);
    const int level = UserInfoProvider::instance()->userInfo().vipType;
    HomeController home;
    const QString noRate = HomeController::formatRate(0);
    QCoro::waitFor(connectV(level));
    QVERIFY2(np()->isOn(), "the engine did not report started");
    QVERIFY(np()->speedTable().size() > 0);
    const int nodeId = np()->connectNodeId();
    QVERIFY(nodeId > 0);
    QVERIFY(np()->speedTable().value(nodeId).vipType <= level);
    QTRY_VERIFY(m_service.requestPaths(20).contains(QStringLiteral("/api/user/device/connect")));

    // A destination that streams for a few seconds, reached through the engine's inbound (SOCKS5).
    QTcpServer destination;
    QVERIFY(destination.listen(QHostAddress::LocalHost));
    QTimer pump;
    QList<QTcpSocket *> peers;
    connect(&destination, &QTcpServer::newConnection, this, [&] {
      while (auto *s = destination.nextPendingConnection()) peers << s;
    });
    connect(&pump, &QTimer::timeout, this, [&] {
      for (auto *s : peers) {
        if (s->bytesToWrite() < (1 << 20)) s->write(QByteArray(256 * 1024, 'x'));
      }
    });
    pump.start(50);
    const int port = inboundPort();
    QVERIFY(port > 0);
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(client.waitForConnected(3000));
    client.write(QByteArray::fromHex("050100"));
    QVERIFY(client.waitForReadyRead(3000));
    QCOMPARE(client.read(2), QByteArray::fromHex("0500"));
    QByteArray connectRequest = QByteArray::fromHex("050100017f000001");
    connectRequest.append(char(destination.serverPort() >> 8)).append(char(destination.serverPort() & 0xff));
    client.write(connectRequest);
    QTRY_VERIFY(client.bytesAvailable() >= 10);
    QCOMPARE(client.read(10).at(1), char(0));
    qint64 received = 0;
    connect(&client, &QTcpSocket::readyRead, this, [&] { received += client.readAll().size(); });
    // The counter runs and the engine's reading shows the transfer.
    QTRY_VERIFY_WITH_TIMEOUT(np()->down() > 0 || np()->up() > 0, 8000);
    QVERIFY(np()->connectionDuration() >= 1);
    QVERIFY(received > 0);
    // The home page shows the elapsed time and the engine's rates.
    QTRY_VERIFY_WITH_TIMEOUT(home.downRate() != noRate || home.upRate() != noRate, 8000);
    QCOMPARE(home.elapsed(), HomeController::formatElapsed(np()->connectionDuration()));
    QVERIFY2(home.elapsed() > QStringLiteral("00:00:00"), qPrintable(home.elapsed()));
    pump.stop();
    client.abort();

    QCoro::waitFor(stopLink());
    QVERIFY(!np()->isOn());
    QCOMPARE(home.elapsed(), QStringLiteral("00:00:00"));
    QCOMPARE(home.downRate(), noRate);
    QCOMPARE(home.upRate(), noRate);
    QCOMPARE(g_stops, 1);
    QCOMPARE(g_stopsAfterReport, 1);  // the disconnect report went out before the engine stopped
    QVERIFY(!QCoro::waitFor(Sbox::serviceStarted()));
    QCOMPARE(Preferences::instance().getInt(QStringLiteral("connectNodeId")), 0);
  }

  void serverEventEndsTheConnection() {
    QSignalSpy notices(UiPort::instance(), &UiPort::noticeRequested);
    QCoro::waitFor(connectV(UserInfoProvider::instance()->userInfo().vipType));
    QVERIFY(np()->isOn());
    // An unknown event changes nothing.
    m_service.admin(
        {QStringLiteral("queue-event"), QStringLiteral("user"), m_digitalId, QStringLiteral("somethingNew")});
    QTest::qWait(4500);
    QVERIFY(np()->isOn());
    QCOMPARE(notices.size(), 0);
    m_service.admin({QStringLiteral("queue-event"), QStringLiteral("user"), m_digitalId,
                     QStringLiteral("connectForceOffline")});
    QTRY_VERIFY_WITH_TIMEOUT(!np()->isOn(), 4500);  // within one poll
    QTRY_COMPARE(notices.size(), 1);
    QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("连接被断开（强制断开）"));
    QTRY_COMPARE(np()->connectionState(), NodeProvider::Disconnected);
    QVERIFY(!PollEvent::isPolling());
  }

  void refusedConfigurationIsRetriedThenShown() {
    // Choose a VIP node while VIP, then lose the membership: the service refuses that node's configuration.
    m_service.admin(
        {QStringLiteral("set-membership"), m_digitalId, QStringLiteral("2"), QStringLiteral("30")});
    NodeListTypeGroupsCountriesNodes vipNode;
    for (const auto &g : np()->nodeList())
      for (const auto &c : g.countries)
        for (const auto &n : c.nodes)
          if (n.vipType == 2 && vipNode.id == 0) vipNode = n;
    QVERIFY(vipNode.id != 0);
    QCoro::waitFor(np()->setCheckNode(vipNode, QStringLiteral("JP"), 2));
    QCOMPARE(np()->checkNode().id, vipNode.id);
    m_service.admin(
        {QStringLiteral("set-membership"), m_digitalId, QStringLiteral("1"), QStringLiteral("30")});
    // The previous case's disconnect must have settled, or the press is (rightly) ignored.
    QTRY_COMPARE(np()->connectionState(), NodeProvider::Disconnected);
    QSignalSpy toasts(UiPort::instance(), &UiPort::toastRequested);
    QElapsedTimer clock;
    clock.start();
    const QString configPath = QStringLiteral("/api/server/node/config");
    const auto configRequests = [&] { return m_service.requestPaths(100000).count(configPath); };
    const int configsBefore = configRequests();
    QCoro::waitFor(connectV(2));
    QCOMPARE(configRequests() - configsBefore, 4);
    QVERIFY(clock.elapsed() >= 2900);  // three pauses of a second between the four attempts
    QCOMPARE(toasts.size(), 1);
    QVERIFY(!toasts.at(0).at(0).toString().isEmpty());
    QVERIFY(!np()->isOn());
    QCOMPARE(g_stops, 2);  // only the earlier disconnects stopped the engine; nothing was started here
  }
};

QTEST_GUILESS_MAIN(TstConnectionE2e)
#include "tst_connection_e2e.moc"

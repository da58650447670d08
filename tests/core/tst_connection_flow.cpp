/*
 * Drives the connection controller end to end against a StandInServer posing as the service, a
 * plain QTcpServer posing as a reachable node, and FakeEngine in place of the engine. The service
 * handler and the fake engine both append to m_log, so a case can check the order of reports and
 * engine starts or stops in a single list. initTestCase wires the application, stores a session
 * token and shortens the engine's started bound and the poll interval. Before each case init
 * reinstalls the engine, restores a good configuration reply and reloads the catalogue; after each
 * case cleanup stops the link and returns to automatic node choice, so cases can run in any order.
 */
#include <qcoro/qcorotask.h>

#include <QSignalSpy>
#include <QTcpServer>
#include <QTranslator>
#include <QtTest>

#include "api/api_state.h"
#include "fake_engine.h"
#include "tunvex/system_wide_mode.h"
#include "platform/credential_store.h"
#include "platform/network_watch.h"
#include "platform/preferences.h"
#include "stand_in_server.h"
#include "store/node_provider.h"
#include "ui/nodes/upgrade_dialog_controller.h"
#include "ui/shell/shell_state.h"
#include "ui/wiring.h"
#include "utils/connect_v.h"
#include "utils/link_health.h"
#include "utils/poll_event.h"
#include "utils/ui_port.h"

// The connection controller against a scripted service and a scripted engine: node choice, configuration
// retries, the started-state bound, the order of the disconnect, server events and node selection rules.
class TstConnectionFlow : public QObject {
  Q_OBJECT

  StandInServer m_service;
  // Nodes 11, 13 and 14 of the catalogue point at this port; each connection is counted and closed
  // at once, which is enough for a speed measurement to reach it.
  QTcpServer m_node;  // a reachable node
  int m_nodeConnections = 0;
  // Holds "connect-report" and "disconnect-report" from the handler, plus the entries FakeEngine
  // writes through FakeEngine::log, in the order they happened.
  QStringList m_log;
  // Body served for every node configuration request; cases that want a refusal overwrite it after
  // init.
  QByteArray m_configReply;
  // Type put into every poll answer; empty after init.
  QByteArray m_event;

  // One group, one country (JP) and four nodes of levels 1, 1, 2 and 3; node 12 points at port 1,
  // where nothing listens, so of the four only it cannot be reached.
  QByteArray catalogue() const {
    const QByteArray port = QByteArray::number(m_node.serverPort());
    return "{\"code\":200,\"msg\":\"\",\"data\":{\"groups\":[{\"id\":1,\"name\":\"g\",\"countries\":["
           "{\"code\":\"JP\",\"name\":\"Japan\",\"nodes\":["
           "{\"id\":11,\"ip\":\"127.0.0.1\",\"name\":\"free\",\"port\":\"" +
           port +
           "\",\"protocol\":\"socks\",\"vip_type\":1},"
           "{\"id\":12,\"ip\":\"127.0.0.1\",\"name\":\"closed\",\"port\":\"1\",\"protocol\":\"socks\",\"vip_"
           "type\":1},"
           "{\"id\":13,\"ip\":\"127.0.0.1\",\"name\":\"vip\",\"port\":\"" +
           port +
           "\",\"protocol\":\"socks\",\"vip_type\":2},"
           "{\"id\":14,\"ip\":\"127.0.0.1\",\"name\":\"svip\",\"port\":\"" +
           port +
           "\",\"protocol\":\"socks\",\"vip_type\":3}"
           "]}]}]}}";
  }

  // Only id, level and name are filled, which is all the selection cases need; node(13, 2) is
  // named "n13".
  static NodeListTypeGroupsCountriesNodes node(int id, int vipType) {
    NodeListTypeGroupsCountriesNodes n;
    n.id = id;
    n.vipType = vipType;
    n.name = QStringLiteral("n%1").arg(id);
    return n;
  }

  NodeProvider *np() { return NodeProvider::instance(); }

  // Waits for the measurement pass that loading starts, so no case begins while one is running.
  void loadCatalogue() {
    QCoro::waitFor(np()->setNodeList(true));
    QTRY_VERIFY(!np()->measuring());
  }

  void connectOn() {
    QCoro::waitFor(connectV(1));
    QVERIFY(np()->isOn());
    // The connect report is not waited for; let it arrive before a case looks at the order of later steps.
    QTRY_VERIFY(m_log.contains(QStringLiteral("connect-report")));
  }

 private slots:
  // Runs once; the token lets connectV go on without asking for sign-in, and the short bounds keep
  // the time-out and polling cases to a few seconds.
  void initTestCase() {
    wireApplication();
    QVERIFY(m_service.isListening());
    QVERIFY(m_node.listen(QHostAddress::LocalHost));
    // deleteLater closes each node connection right after it is counted.
    connect(&m_node, &QTcpServer::newConnection, this, [this] {
      while (auto *s = m_node.nextPendingConnection()) {
        ++m_nodeConnections;
        s->deleteLater();
      }
    });
    m_service.setHandler([this](const StandInServer::Request &r) {
      if (r.path == "/api/server/node/tree") return StandInServer::json(catalogue());
      if (r.path == "/api/server/node/config") return StandInServer::json(m_configReply);
      if (r.path == "/api/poll/event") {
        return StandInServer::json("{\"code\":200,\"msg\":\"\",\"data\":{\"type\":\"" + m_event + "\"}}");
      }
      // Both reports fall through to the default reply (code 200, empty data) once they are
      // logged.
      if (r.path == "/api/user/device/disconnect") m_log << QStringLiteral("disconnect-report");
      if (r.path == "/api/user/device/connect") m_log << QStringLiteral("connect-report");
      return StandInServer::Reply{};
    });
    ApiState::setActiveApi(m_service.base());
    QCoro::waitFor(
        CredentialStore::instance().write(QStringLiteral("token"), QStringLiteral("test-session")));
    FakeEngine::log = &m_log;
    // engineNeverStarts waits out this bound before giving up.
    ConnectSteps::setStartedTimeout(std::chrono::milliseconds(800));
    PollEvent::setInterval(300);
    CountryType jp;
    jp.isoA2 = QStringLiteral("JP");
    // This country is what the engine receives as FakeEngine::country in the first case.
    np()->setCountry(jp);
  }

  void init() {
    FakeEngine::install();
    m_log.clear();
    m_event.clear();
    // app_config_content is JSON inside a string; the engine must get the inner text unchanged as
    // its outbound, and the prefix as given.
    m_configReply =
        "{\"code\":200,\"msg\":\"\",\"data\":{\"app_config_content\":\"{\\\"type\\\":\\\"socks\\\","
        "\\\"tag\\\":\\\"out_proxy\\\"}\",\"rule_set_url_prefix\":\"http://127.0.0.1/rules\"}}";
    loadCatalogue();
    // Forgets the catalogue requests just made, so counts in the case cover only its own traffic.
    m_service.clearRequests();
  }

  void cleanup() {
    QCoro::waitFor(stopLink());
    // An empty node means automatic choice; level 3 is high enough that no level rule refuses it.
    QCoro::waitFor(np()->setCheckNode(NodeListTypeGroupsCountriesNodes{}, QStringLiteral("CN"), 3));
  }

  void automaticConnectMeasuresFirstAndDisconnectsInOrder() {
    // With no speeds known, connecting must measure before it picks a node.
    np()->speedTable().clear();
    const int before = m_nodeConnections;
    QSignalSpy tray(UiPort::instance(), &UiPort::trayConnectedChanged);
    connectOn();
    // The whole catalogue was measured before the configuration was asked for.
    QTRY_VERIFY(m_nodeConnections - before >= 3);
    // All four nodes have an entry, the unreachable one as well.
    QCOMPARE(np()->speedTable().size(), 4);
    // Node 11 is the only reachable node of level 1; 12 cannot be reached and 13 and 14 are above
    // the user's level.
    QCOMPARE(np()->connectNodeId(), 11);  // the fastest node a free user may use
    QCOMPARE(Preferences::instance().getInt(QStringLiteral("connectNodeId")), 11);
    QVERIFY(!Preferences::instance().getString(QStringLiteral("app_connect_time")).isEmpty());
    QCOMPARE(np()->connectionState(), NodeProvider::Connected);
    QCOMPARE(FakeEngine::outbound, QStringLiteral("{\"type\":\"socks\",\"tag\":\"out_proxy\"}"));
    QCOMPARE(FakeEngine::prefix, QStringLiteral("http://127.0.0.1/rules"));
    QCOMPARE(FakeEngine::country, QStringLiteral("JP"));
    QCOMPARE(m_service.requestsTo("/api/server/node/config").size(), 1);
    QTRY_COMPARE(m_service.count("/api/user/device/connect"), 1);
    QVERIFY(PollEvent::isPolling());
    QCOMPARE(tray.size(), 1);
    QCOMPARE(tray.takeFirst().at(0).toBool(), true);
    // The counter runs and reads the engine's traffic.
    QTRY_VERIFY_WITH_TIMEOUT(np()->connectionDuration() >= 1, 3000);
    QCOMPARE(np()->down(), 3400);

    m_log.clear();
    QCoro::waitFor(stopLink());
    // The service hears of the disconnect before the engine stops.
    QCOMPARE(m_log, (QStringList{"disconnect-report", "engine-stop"}));
    QVERIFY(!np()->isOn());
    QCOMPARE(np()->connectionDuration(), 0);
    QCOMPARE(np()->down(), 0);
    QCOMPARE(Preferences::instance().getInt(QStringLiteral("connectNodeId")), 0);
    QCOMPARE(Preferences::instance().getString(QStringLiteral("app_connect_time")), QString());
    QVERIFY(!PollEvent::isPolling());
    QCOMPARE(tray.size(), 1);
    QCOMPARE(tray.takeFirst().at(0).toBool(), false);
    // A second stop has nothing to do.
    QCoro::waitFor(stopLink());
    // stops stays 1, so the second stopLink reached the engine no more.
    QCOMPARE(FakeEngine::stops, 1);
  }

  void pressWhileConnectedDisconnects() {
    connectOn();
    // A press with the second argument true while connected ends the link and starts nothing, so
    // starts stays at the one from connectOn.
    QCoro::waitFor(connectV(1, true));
    QVERIFY(!np()->isOn());
    QCOMPARE(FakeEngine::starts, 1);
  }

  // The one-second readings tell a dead engine: two in a row that find none start it again once on the same
  // node (the service hears a disconnect and a connect, the user one toast); when it dies again the
  // connection ends through the ordinary disconnect path and says so. A single miss (a slow answer) changes
  // nothing.
  void engineLost_data() {
    // Each character is one one-second reading: "n" finds no engine, "y" finds it; only two "n" in
    // a row mean the engine is lost, which "nynyny" never has.
    QTest::addColumn<QString>("readings");
    QTest::addColumn<bool>("lost");
    QTest::newRow("two misses in a row") << QStringLiteral("nn") << true;
    QTest::newRow("after good readings") << QStringLiteral("yynn") << true;
    QTest::newRow("one miss") << QStringLiteral("nyyyy") << false;
    QTest::newRow("misses apart") << QStringLiteral("nynyny") << false;
  }
  void engineLost() {
    QFETCH(QString, readings);
    QFETCH(bool, lost);
    QSignalSpy toasts(UiPort::instance(), &UiPort::toastRequested);
    QSignalSpy tray(UiPort::instance(), &UiPort::trayConnectedChanged);
    connectOn();
    m_log.clear();
    FakeEngine::readings = readings;
    if (lost) {
      // Started again once, on the same node.
      QTRY_VERIFY_WITH_TIMEOUT(toasts.size() == 1, 4000 + 1000 * readings.size());
      QCOMPARE(toasts.at(0).at(0).toString(), QStringLiteral("引擎已停止，已重新启动并恢复连接"));
      QVERIFY(np()->isOn());
      QCOMPARE(np()->connectionState(), NodeProvider::Connected);
      QCOMPARE(FakeEngine::starts, 2);
      // A recovery restarts the engine first and then tells the service of the disconnect and
      // connect.
      QTRY_COMPARE(m_log, (QStringList{"engine-stop", "engine-start", "disconnect-report", "connect-report"}));
      QVERIFY(PollEvent::isPolling());
      // It dies again, and the user presses disconnect just as the client notices: both stops end in one
      // disconnect.
      m_log.clear();
      // The second loss comes while the restart is spent, so this time the connection ends instead
      // of restarting.
      FakeEngine::readings = QStringLiteral("nn");
      QTRY_VERIFY_WITH_TIMEOUT(np()->connectionState() != NodeProvider::Connected, 6000);
      QCoro::waitFor(stopLink());
      QVERIFY(!np()->isOn());
      QTRY_COMPARE(np()->connectionState(), NodeProvider::Disconnected);
      QTRY_COMPARE(toasts.size(), 2);
      // The loss and the user's stopLink overlap, yet there is a single disconnect report and a
      // single engine stop.
      QCOMPARE(m_log, (QStringList{"disconnect-report", "engine-stop"}));
      QCOMPARE(toasts.at(1).at(0).toString(), QStringLiteral("引擎再次停止，连接已断开"));
      QCOMPARE(tray.last().at(0).toBool(), false);
      QVERIFY(!PollEvent::isPolling());
      QCOMPARE(np()->connectionDuration(), 0);
      QCOMPARE(FakeEngine::starts, 2);
      QCOMPARE(FakeEngine::stops, 2);
    } else {
      // Waits until the fake engine has used every scripted reading, then a further 1500 ms, in
      // case a late reaction follows.
      QTRY_VERIFY_WITH_TIMEOUT(FakeEngine::readings.isEmpty(), 2000 + 1000 * readings.size());
      QTest::qWait(1500);
      QVERIFY(np()->isOn());
      QCOMPARE(np()->connectionState(), NodeProvider::Connected);
      QCOMPARE(toasts.size(), 0);
      QCOMPARE(FakeEngine::stops, 0);
      QCOMPARE(np()->down(), 3400);
    }
  }

  // Recoveries are spaced by the back-off: a node that fails again right after a recovery leaves the
  // connection marked "reconnecting" (never "connected") without a second recovery; the first event after
  // the back-off recovers again. Every recovery is one toast and one disconnect and connect report.
  void recoveriesAreSpacedByTheBackOff() {
    // Both values are set to 1500 ms so the spacing shows within the case; the last line puts the
    // usual values back for later cases.
    LinkHealth::setBackoff(std::chrono::milliseconds(1500), std::chrono::milliseconds(1500));
    LinkHealth::instance()->resetForTests();
    QSignalSpy toasts(UiPort::instance(), &UiPort::toastRequested);
    QSignalSpy started(LinkHealth::instance(), &LinkHealth::recoveryStarted);
    connectOn();
    m_log.clear();
    // The look after the event fails, the one after the restart succeeds.
    FakeEngine::probes = QStringLiteral("ny");
    NetworkWatch::instance()->simulateNetworkChange();
    QTRY_COMPARE(toasts.size(), 1);
    QCOMPARE(toasts.at(0).at(0).toString(), QStringLiteral("网络已变化，已重新连接"));
    QCOMPARE(np()->connectionState(), NodeProvider::Connected);
    QTRY_COMPARE(m_log, (QStringList{"engine-stop", "engine-start", "disconnect-report", "connect-report"}));
    // Fails again at once: marked, not recovered.
    FakeEngine::probes = QStringLiteral("n");
    NetworkWatch::instance()->simulateResume();
    QTRY_COMPARE(np()->connectionState(), NodeProvider::Reconnecting);
    QVERIFY(!ShellState::instance()->connected());
    QVERIFY(ShellState::instance()->reconnecting());
    // For 300 ms nothing more happens: no second recovery, no second toast, no third engine start.
    QTest::qWait(300);
    QCOMPARE(started.size(), 1);
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(FakeEngine::starts, 2);
    // After the back-off the next event recovers.
    QTest::qWait(1300);
    FakeEngine::probes = QStringLiteral("ny");
    NetworkWatch::instance()->simulateNetworkChange();
    QTRY_COMPARE(toasts.size(), 2);
    QCOMPARE(started.size(), 2);
    QCOMPARE(np()->connectionState(), NodeProvider::Connected);
    QVERIFY(ShellState::instance()->connected());
    QCOMPARE(FakeEngine::starts, 3);
    // A look that succeeds puts a marked connection back without a recovery.
    FakeEngine::probes = QStringLiteral("n");
    NetworkWatch::instance()->simulateNetworkChange();
    QTRY_COMPARE(np()->connectionState(), NodeProvider::Reconnecting);
    NetworkWatch::instance()->simulateNetworkChange();
    QTRY_COMPARE(np()->connectionState(), NodeProvider::Connected);
    QCOMPARE(started.size(), 2);
    LinkHealth::setBackoff(std::chrono::seconds(30), std::chrono::minutes(5));
  }

  void noNodeForTheLevel() {
    QSignalSpy toasts(UiPort::instance(), &UiPort::toastRequested);
    // No node in the catalogue has a level of 0 or lower, so nothing can be chosen and no
    // configuration is asked for.
    QCoro::waitFor(connectV(0));  // level 0 may use no level-1 node
    QVERIFY(!np()->isOn());
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.at(0).at(0).toString(), QStringLiteral("当前会员类型下暂无可用节点"));
    QCOMPARE(m_service.count("/api/server/node/config"), 0);
    QCOMPARE(np()->connectionState(), NodeProvider::Disconnected);
  }

  void signedOutOpensSignIn() {
    // Without the token the press opens sign-in and starts no engine; the token is written back
    // for later cases.
    QCoro::waitFor(CredentialStore::instance().remove(QStringLiteral("token")));
    QSignalSpy login(UiPort::instance(), &UiPort::loginRequested);
    QCoro::waitFor(connectV(3));
    QCOMPARE(login.size(), 1);
    QCOMPARE(FakeEngine::starts, 0);
    QCoro::waitFor(
        CredentialStore::instance().write(QStringLiteral("token"), QStringLiteral("test-session")));
  }

  // The toast is the service's message when there is one, otherwise a fixed text with the code,
  // and the code reads 0 when the body does not decode.
  void configurationRefused_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("toast");
    QTest::newRow("service message") << QByteArray("{\"code\":4001,\"msg\":\"节点维护中\",\"data\":null}")
                                     << QStringLiteral("节点维护中");
    QTest::newRow("no message") << QByteArray("{\"code\":500,\"msg\":\"\"}")
                                << QStringLiteral("节点异常 500");
    QTest::newRow("undecodable") << QByteArray("<html>") << QStringLiteral("节点异常 0");
  }
  void configurationRefused() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, toast);
    m_configReply = reply;
    QSignalSpy toasts(UiPort::instance(), &UiPort::toastRequested);
    QCoro::waitFor(connectV(1));
    const auto attempts = m_service.requestsTo("/api/server/node/config");
    // Four attempts spaced by about a second; 950 ms allows for timer jitter.
    QCOMPARE(attempts.size(), 4);
    for (int i = 1; i < attempts.size(); ++i) QVERIFY(attempts[i].atMs - attempts[i - 1].atMs >= 950);
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.at(0).at(0).toString(), toast);
    QCOMPARE(FakeEngine::starts, 0);
    QVERIFY(!np()->isOn());
  }

  void engineNeverStarts() {
    // An engine that never reports started: after the 800 ms bound it is stopped once, and the
    // service never hears of a connection.
    FakeEngine::startedAt = -1;
    QSignalSpy toasts(UiPort::instance(), &UiPort::toastRequested);
    QCoro::waitFor(connectV(1));
    // More than one check shows the state is asked again and again until the bound, not once.
    QVERIFY(FakeEngine::startedQueries > 1);
    QCOMPARE(FakeEngine::stops, 1);
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.at(0).at(0).toString(), QStringLiteral("引擎启动超时，请重试"));
    QVERIFY(!np()->isOn());
    QCOMPARE(np()->connectionState(), NodeProvider::Disconnected);
    QCOMPARE(m_service.count("/api/user/device/connect"), 0);
    QVERIFY(!PollEvent::isPolling());
  }

  // An engine that cannot carry the whole machine stays a proxy: the connection is up, the user learns why,
  // and the home page shows the proxy mode until the engine is stopped.
  void systemWideModeRefused_data() {
    // capture is the scripted engine's answer to the system-wide request: on, refused for lack of
    // rights, or failed for another reason.
    QTest::addColumn<QString>("capture");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("showsSystemWide");
    QTest::newRow("on") << "on" << QString() << true;
    QTest::newRow("no rights") << "denied" << QStringLiteral("系统全局模式需要网络管理权限，已使用代理模式") << false;
    QTest::newRow("other failure") << "failed" << QStringLiteral("系统全局模式未能启动，已使用代理模式") << false;
  }
  void systemWideModeRefused() {
    QFETCH(QString, capture);
    QFETCH(QString, toast);
    QFETCH(bool, showsSystemWide);
    SystemWideMode::instance()->setRequested(true);
    FakeEngine::capture = capture;
    QSignalSpy toasts(UiPort::instance(), &UiPort::toastRequested);
    connectOn();
    QCOMPARE(toasts.size(), toast.isEmpty() ? 0 : 1);
    if (!toast.isEmpty()) QCOMPARE(toasts.at(0).at(0).toString(), toast);
    QCOMPARE(SystemWideMode::instance()->showsSystemWide(), showsSystemWide);
    QCoro::waitFor(connectV(1, true));  // the press while connected disconnects
    QVERIFY(!np()->isOn());
    // The request stays set, so once stopped the home page shows system-wide again.
    QVERIFY(SystemWideMode::instance()->showsSystemWide());  // the next connection asks again
    SystemWideMode::instance()->setRequested(false);
  }

  void engineStartsAfterAFewChecks() {
    // The engine reports started at its third check; exactly three checks show the checking stops
    // at the first success.
    FakeEngine::startedAt = 3;
    connectOn();
    QCOMPARE(FakeEngine::startedQueries, 3);
  }

  void engineStartError() {
    FakeEngine::startError = QStringLiteral("cannot write the configuration");
    QSignalSpy toasts(UiPort::instance(), &UiPort::toastRequested);
    QCoro::waitFor(connectV(1));
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.at(0).at(0).toString(), QStringLiteral("cannot write the configuration"));
    QVERIFY(!np()->isOn());
    QCOMPARE(np()->connectionState(), NodeProvider::Disconnected);
  }

  void serverEvents_data() {
    QTest::addColumn<QByteArray>("event");
    QTest::addColumn<QString>("notice");
    QTest::newRow("forced offline") << QByteArray("connectForceOffline")
                                    << QStringLiteral("连接被断开（强制断开）");
    QTest::newRow("quota exhausted") << QByteArray("outOfTrafficDisconnect")
                                     << QStringLiteral("连接被断开（流量已耗尽）");
  }
  void serverEvents() {
    QFETCH(QByteArray, event);
    QFETCH(QString, notice);
    QSignalSpy notices(UiPort::instance(), &UiPort::noticeRequested);
    connectOn();
    // Unknown events change nothing and the poll goes on.
    m_event = "x";
    QTRY_VERIFY_WITH_TIMEOUT(m_service.count("/api/poll/event") >= 2, 3000);
    QVERIFY(np()->isOn());
    QVERIFY(PollEvent::isPolling());
    m_event = event;
    QTRY_VERIFY_WITH_TIMEOUT(!np()->isOn(), 3000);
    QTRY_COMPARE(notices.size(), 1);
    QCOMPARE(notices.at(0).at(0).toString(), notice);
    QCOMPARE(notices.at(0).at(1).toInt(), 2000);
    QVERIFY(!PollEvent::isPolling());
    QCOMPARE(FakeEngine::stops, 1);
    // Over 800 ms, more than two 300 ms intervals, the count must not move, so polling really
    // stopped.
    const int polls = m_service.count("/api/poll/event");
    QTest::qWait(800);
    QCOMPARE(m_service.count("/api/poll/event"), polls);
  }

  // With no connection the notice still shows, and there is no engine to stop.
  void eventAfterDisconnectStillShowsNotice() {
    QSignalSpy notices(UiPort::instance(), &UiPort::noticeRequested);
    PollEventType event;
    event.type = QStringLiteral("connectForceOffline");
    PollEvent::handle(event);
    QTRY_COMPARE(notices.size(), 1);
    QCOMPARE(FakeEngine::stops, 0);
  }

  // The outcome's required level is always the node's level; its refusal text comes from
  // UpgradeDialogController::refusalText.
  void selectionLevelRules_data() {
    QTest::addColumn<int>("userLevel");
    QTest::addColumn<int>("nodeLevel");
    QTest::addColumn<QString>("upgradeText");
    QTest::newRow("free user, VIP node")
        << 1 << 2 << QStringLiteral("您当前所在会员组无法使用VIP节点，请升级会员等级。");
    QTest::newRow("free user, SVIP node")
        << 1 << 3 << QStringLiteral("您当前所在会员组无法使用SVIP节点，请升级会员等级。");
    QTest::newRow("level 0, free node")
        << 0 << 1 << QStringLiteral("您当前所在会员组无法使用SVIP节点，请升级会员等级。");
    QTest::newRow("VIP user, VIP node") << 2 << 2 << QString();
    QTest::newRow("SVIP user, SVIP node") << 3 << 3 << QString();
  }
  void selectionLevelRules() {
    QFETCH(int, userLevel);
    QFETCH(int, nodeLevel);
    QFETCH(QString, upgradeText);
    // Kept so a refused choice can be shown to leave the stored node as it was.
    const QString storedBefore = Preferences::instance().getString(QStringLiteral("node"));
    QSignalSpy changed(np(), &NodeProvider::changed);
    // Node 13 is used with the level each row gives it.
    const auto outcome =
        QCoro::waitFor(np()->setCheckNode(node(13, nodeLevel), QStringLiteral("JP"), userLevel));
    if (upgradeText.isEmpty()) {
      QCOMPARE(outcome.result, NodeProvider::CheckNodeOutcome::Selected);
      QCOMPARE(np()->checkNode().id, 13);
      QCOMPARE(np()->checkNode().country_code, QStringLiteral("JP"));
      // The chosen node is stored as a JSON object under "node", with its country.
      const QVariantMap stored =
          Record::parseObject(Preferences::instance().getString(QStringLiteral("node")));
      QCOMPARE(stored.value("id").toInt(), 13);
      QCOMPARE(stored.value("vip_type").toInt(), nodeLevel);
      QCOMPARE(stored.value("country_code").toString(), QStringLiteral("JP"));
      QVERIFY(changed.size() >= 1);
    } else {
      QCOMPARE(outcome.result, NodeProvider::CheckNodeOutcome::NeedsUpgrade);
      QCOMPARE(outcome.requiredLevel, nodeLevel);
      QCOMPARE(UpgradeDialogController::refusalText(outcome.requiredLevel), upgradeText);
      QCOMPARE(np()->checkNode().id, 0);
      QCOMPARE(Preferences::instance().getString(QStringLiteral("node")), storedBefore);
      QCOMPARE(changed.size(), 0);
    }
  }

  void selectingWhileConnected() {
    connectOn();
    // The node already selected (automatic) changes nothing, even while connected.
    QCoro::waitFor(np()->setCheckNode(NodeListTypeGroupsCountriesNodes{}, QStringLiteral("CN"), 1));
    QVERIFY(np()->isOn());
    m_log.clear();
    // Picking another node while connected ends the link through the usual disconnect order.
    QCoro::waitFor(np()->setCheckNode(node(11, 1), QStringLiteral("JP"), 1));
    QVERIFY(!np()->isOn());
    QCOMPARE(m_log, (QStringList{"disconnect-report", "engine-stop"}));
    QCOMPARE(
        Record::parseObject(Preferences::instance().getString(QStringLiteral("node"))).value("id").toInt(),
        11);
    // The next connect uses the chosen node without measuring.
    QCoro::waitFor(connectV(1));
    QCOMPARE(np()->connectNodeId(), 11);
  }

  // The controller's texts in the English catalogue.
  void englishTexts() {
    // Collects four toasts in order (no node at level 0, engine start time-out, recovery, second
    // loss) and the refusal text, all while the English catalogue is installed; the comparisons
    // after it is removed read the texts already collected.
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/i18n/app_en.qm")));
    QCoreApplication::installTranslator(&english);
    QSignalSpy toasts(UiPort::instance(), &UiPort::toastRequested);
    QCoro::waitFor(connectV(0));
    FakeEngine::startedAt = -1;
    QCoro::waitFor(connectV(1));
    const QString refusal = UpgradeDialogController::refusalText(2);
    // Back to starting at the first check, so connectOn succeeds after the time-out row.
    FakeEngine::startedAt = 1;
    connectOn();
    FakeEngine::readings = QStringLiteral("nn");
    // The first "nn" makes a recovery and the second ends the connection, which gives the third
    // and fourth toasts.
    QTRY_VERIFY_WITH_TIMEOUT(toasts.size() == 3, 6000);
    FakeEngine::readings = QStringLiteral("nn");
    QTRY_VERIFY_WITH_TIMEOUT(toasts.size() == 4, 6000);
    QCoreApplication::removeTranslator(&english);
    QCOMPARE(toasts.at(2).at(0).toString(),
             QStringLiteral("The engine stopped; it was restarted and you are connected again."));
    QCOMPARE(toasts.at(3).at(0).toString(),
             QStringLiteral("The engine stopped again; you have been disconnected."));
    QCOMPARE(toasts.size(), 4);
    QCOMPARE(toasts.at(0).at(0).toString(),
             QStringLiteral("There is no node available under the membership type."));
    QCOMPARE(toasts.at(1).at(0).toString(),
             QStringLiteral("The engine did not start in time, please try again."));
    QCOMPARE(refusal, QStringLiteral("The current node requires VIP to select and use"));
  }

  // Both passes are asked for before either is awaited, so the second finds the first running and
  // must wait for it instead of measuring again.
  void secondPassWaitsForTheRunningOne() {
    np()->speedTable().clear();
    const int before = m_nodeConnections;
    auto first = np()->getNodeSpeed();
    auto second = np()->getNodeSpeed();
    QVERIFY(np()->measuring());
    QCoro::waitFor(second);
    // The waiting caller returns only once the pass ended.
    QVERIFY(!np()->measuring());
    QCOMPARE(np()->speedTable().size(), 4);
    QCoro::waitFor(first);
    QTRY_COMPARE(m_nodeConnections - before, 3);  // one pass: three reachable nodes, each measured once
  }
};

QTEST_GUILESS_MAIN(TstConnectionFlow)
#include "tst_connection_flow.moc"

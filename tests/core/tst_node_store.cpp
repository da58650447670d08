#include <qcoro/qcorotask.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include "api/api_state.h"
#include "fake_engine.h"
#include "platform/preferences.h"
#include "request_body.h"
#include "silent_port.h"
#include "stand_in_server.h"
#include "store/locale_provider.h"
#include "store/node_provider.h"
#include "store/user_info_provider.h"
#include "ui/nodes/filter_node_list_controller.h"
#include "ui/nodes/mode_header_controller.h"
#include "ui/nodes/render_node_list_controller.h"
#include "ui/setting/setting_modal_controller.h"
#include "ui/startup/app_loader_controller.h"
#include "ui/wiring.h"
#include "utils/ui_port.h"

// The node store's start-up against a scripted service: region, stored selection, favourites, the node
// the previous run left connected, and the loader that runs it.
class TstNodeStore : public QObject {
  Q_OBJECT

  StandInServer m_service;
  bool m_catalogueFails = false;
  bool m_regionFails = false;
  bool m_wordedCatalogue = false;  // group, country and node names in the request's language
  // Above 0: the service answers catalogue number m_catalogueVersion, whose nodes all differ from the
  // other numbers' and point at m_probe.
  int m_catalogueVersion = 0;
  static constexpr int kNodesPerCatalogue = 300;
  QTcpServer m_probe;
  // When set, the catalogue the service answers.
  QByteArray m_catalogue;

  // A catalogue of groups, each a list of (node id, port on 127.0.0.1).
  static QByteArray catalogueOf(const QList<QList<QPair<int, int>>> &groups) {
    QJsonArray groupArray;
    for (qsizetype g = 0; g < groups.size(); ++g) {
      QJsonArray nodes;
      for (const auto &[id, port] : groups.at(g)) {
        nodes.append(QJsonObject{{"id", id},
                                 {"name", QStringLiteral("n%1").arg(id)},
                                 {"ip", "127.0.0.1"},
                                 {"port", QString::number(port)},
                                 {"vip_type", 1}});
      }
      const QJsonObject country{{"code", "JP"}, {"name", "Japan"}, {"nodes", nodes}};
      groupArray.append(QJsonObject{{"id", int(g + 1)}, {"countries", QJsonArray{country}}});
    }
    const QJsonObject root{{"code", 200}, {"data", QJsonObject{{"groups", groupArray}}}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
  }

  static QList<int> idsOf(int version) {
    QList<int> ids;
    for (int i = 1; i <= kNodesPerCatalogue; ++i) ids << version * 1000 + i;
    return ids;
  }
  QByteArray versionedCatalogue() const {
    QJsonArray nodes;
    for (const int id : idsOf(m_catalogueVersion)) {
      nodes.append(QJsonObject{{"id", id},
                               {"name", QStringLiteral("v%1-%2").arg(m_catalogueVersion).arg(id)},
                               {"ip", "127.0.0.1"},
                               {"port", QString::number(m_probe.serverPort())},
                               {"vip_type", 1}});
    }
    const QJsonObject country{{"code", "JP"}, {"name", "Japan"}, {"nodes", nodes}};
    const QJsonObject group{{"id", 1}, {"countries", QJsonArray{country}}};
    const QJsonObject root{{"code", 200}, {"data", QJsonObject{{"groups", QJsonArray{group}}}}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
  }

  NodeProvider *np() { return NodeProvider::instance(); }
  static QString nodeText(int id) {
    return QStringLiteral("{\"id\":%1,\"name\":\"n%1\",\"vip_type\":1,\"country_code\":\"JP\"}").arg(id);
  }

 private slots:
  void initTestCase() {
    wireApplication();
    QVERIFY(m_service.isListening());
    m_service.setHandler([this](const StandInServer::Request &r) {
      const bool english = r.header("lang") == "en-US";
      const auto word = [english](const char *en, const char *zh) {
        return QString::fromUtf8(english ? en : zh);
      };
      if (r.path == "/api/server/node/group") {
        return StandInServer::json(
            english ? "{\"code\":200,\"data\":{\"List\":[{\"id\":1,\"name\":\"Streaming\"}]}}"
                    : "{\"code\":200,\"data\":{\"List\":[{\"id\":1,\"name\":\"流媒体\"}]}}");
      }
      if (r.path == "/api/server/node/tree" && m_wordedCatalogue) {
        return StandInServer::json(
            QStringLiteral("{\"code\":200,\"data\":{\"groups\":[{\"id\":1,\"name\":\"%1\",\"countries\":"
                           "[{\"code\":\"JP\",\"name\":\"%2\",\"nodes\":[{\"id\":11,\"name\":\"%3\","
                           "\"ip\":\"127.0.0.1\",\"port\":\"1\",\"vip_type\":1}]}]}]}}")
                .arg(word("Streaming", "流媒体"), word("Japan", "日本"), word("Tokyo 1", "东京 1"))
                .toUtf8());
      }
      if (r.path == "/api/server/node/tree") {
        if (!m_catalogue.isEmpty()) return StandInServer::json(m_catalogue);
        if (m_catalogueVersion > 0) return StandInServer::json(versionedCatalogue());
        if (m_catalogueFails) return StandInServer::json("{\"code\":500,\"msg\":\"x\"}");
        // Node 11 sits in two groups; node 12 only in the second. Ports are closed: speeds are 0.
        return StandInServer::json(
            "{\"code\":200,\"data\":{\"groups\":["
            "{\"id\":1,\"countries\":[{\"code\":\"JP\",\"nodes\":[{\"id\":11,\"ip\":\"127.0.0.1\",\"port\":"
            "\"1\",\"vip_type\":1}]}]},"
            "{\"id\":2,\"countries\":[{\"code\":\"US\",\"nodes\":[{\"id\":12,\"ip\":\"127.0.0.1\",\"port\":"
            "\"x\",\"vip_type\":2},"
            "{\"id\":11,\"ip\":\"127.0.0.1\",\"port\":\"1\",\"vip_type\":1}]}]}]}}");
      }
      if (r.path == "/api/ip_info" && m_regionFails)
        return StandInServer::json("{\"code\":500,\"msg\":\"x\"}");
      if (r.path == "/api/ip_info")
        return StandInServer::json("{\"code\":200,\"data\":{\"country\":\"JP\",\"ip\":\"1.2.3.4\"}}");
      return StandInServer::Reply{};
    });
    ApiState::setActiveApi(m_service.base());
    NodeProvider::setCountryFile(QStringLiteral(BREVANE_FIXTURES "/country.json"));
    FakeEngine::install();
    QVERIFY(m_probe.listen(QHostAddress::LocalHost));
  }

  void init() {
    QTRY_VERIFY(!np()->measuring());
    np()->resetForTests();
    m_catalogueFails = false;
    m_regionFails = false;
    m_wordedCatalogue = false;
    LocaleProvider::instance()->setLocale(QStringLiteral("zh"));
    m_catalogueVersion = 0;
    m_catalogue.clear();
    m_probe.disconnect(this);
    m_service.clearRequests();
    for (const char *key :
         {"node", "collectNode", "country", "connectNodeId", "globalAgent", "globalAgentTip"}) {
      Preferences::instance().remove(QString::fromLatin1(key));
    }
  }

  void regionList() {
    const auto countries = np()->getCountry();
    QCOMPARE(countries.size(), 3);
    QCOMPARE(countries.at(1).nameEn, QStringLiteral("Japan"));
    QCOMPARE(np()->getCountryByIsoA2(QStringLiteral("US")).nameCn, QStringLiteral("美国"));
    QCOMPARE(np()->getCountryByIsoA2(QStringLiteral("us")).isoA2, QString());  // exact code only
  }

  void regionFromTheCallersAddressIsNotStored() {
    QCOMPARE(QCoro::waitFor(np()->init()), 0);
    QCOMPARE(np()->country().isoA2, QStringLiteral("JP"));
    QCOMPARE(m_service.requestsTo("/api/server/node/tree").size(), 1);
    QVERIFY(!Preferences::instance().contains(QStringLiteral("country")));
    // A stored region wins and no address lookup is made.
    CountryType us = np()->getCountryByIsoA2(QStringLiteral("US"));
    np()->setCountry(us);
    m_service.clearRequests();
    QCoro::waitFor(np()->init());
    QCOMPARE(np()->country().nameEn, QStringLiteral("United States"));
    QCOMPARE(m_service.count("/api/ip_info"), 0);
  }

  void storedSelection_data() {
    QTest::addColumn<int>("storedId");
    QTest::addColumn<int>("selected");
    QTest::newRow("still listed (second group)") << 12 << 12;
    QTest::newRow("no longer listed") << 99 << 0;
  }
  void storedSelection() {
    QFETCH(int, storedId);
    QFETCH(int, selected);
    Preferences::instance().setString(QStringLiteral("node"), nodeText(storedId));
    QCoro::waitFor(np()->init());
    QCOMPARE(np()->checkNode().id, selected);
  }

  void favouritesAreCleaned() {
    // Elements are JSON texts; an object element is read as that object.
    const QString stored =
        QStringLiteral("[%1,%2,%3]")
            .arg(QString::fromUtf8(QJsonDocument(QJsonArray{nodeText(12)}).toJson(QJsonDocument::Compact))
                     .mid(1)
                     .chopped(1),
                 nodeText(99),
                 QString::fromUtf8(QJsonDocument(QJsonArray{nodeText(11)}).toJson(QJsonDocument::Compact))
                     .mid(1)
                     .chopped(1));
    Preferences::instance().setString(QStringLiteral("collectNode"), stored);
    QCoro::waitFor(np()->init());
    QCOMPARE(np()->collectNodeList().size(), 2);
    QCOMPARE(np()->collectNodeList().at(0).id, 12);
    QCOMPARE(np()->collectNodeList().at(1).id, 11);
    const QJsonArray written =
        QJsonDocument::fromJson(Preferences::instance().getString(QStringLiteral("collectNode")).toUtf8())
            .array();
    QCOMPARE(written.size(), 2);
    QVERIFY(written.at(0).isString());
    QCOMPARE(Record::parseObject(written.at(0).toString()).value("id").toInt(), 12);
  }

  void favouritesAddTwiceRemoveBoth() {
    QCoro::waitFor(np()->init());
    CheckNodeType n = CheckNodeType::fromMap(Record::parseObject(nodeText(11)));
    QSignalSpy changed(np(), &NodeProvider::changed);
    np()->setCollectNodeList(n, QStringLiteral("add"));
    np()->setCollectNodeList(n, QStringLiteral("add"));
    QCOMPARE(np()->collectNodeList().size(), 2);
    np()->setCollectNodeList(n, QStringLiteral("del"));
    QCOMPARE(np()->collectNodeList().size(), 0);
    QCOMPARE(changed.size(), 3);
    QCOMPARE(Preferences::instance().getString(QStringLiteral("collectNode")), QStringLiteral("[]"));
  }

  void failedCatalogueDropsSelectionAndFavourites() {
    Preferences::instance().setString(QStringLiteral("node"), nodeText(11));
    Preferences::instance().setString(QStringLiteral("collectNode"),
                                      QStringLiteral("[%1]").arg(nodeText(11)));
    m_catalogueFails = true;
    QCoro::waitFor(np()->init());
    QVERIFY(np()->nodeList().isEmpty());
    QCOMPARE(np()->checkNode().id, 0);
    QVERIFY(np()->collectNodeList().isEmpty());
    QCOMPARE(Preferences::instance().getString(QStringLiteral("collectNode")), QStringLiteral("[]"));
  }

  // A failed refresh keeps the last good catalogue and says so; a failed first load has nothing to keep.
  void failedRefreshKeepsTheLastCatalogue() {
    QCoro::waitFor(np()->setNodeList(true));
    QCOMPARE(np()->nodeList().size(), 2);
    QSignalSpy failed(np(), &NodeProvider::catalogueRefreshFailed);
    QSignalSpy toast(UiPort::instance(), &UiPort::toastRequested);
    m_catalogueFails = true;
    QCoro::waitFor(np()->setNodeList(true));
    QCOMPARE(np()->nodeList().size(), 2);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(toast.size(), 1);
    QVERIFY(!toast.first().first().toString().isEmpty());
  }

  void catalogueLoadMeasuresEveryNodeOnce() {
    QCoro::waitFor(np()->setNodeList(true));
    QTRY_VERIFY(!np()->measuring());
    // Node 11 is listed twice but keeps one entry, at its first position.
    QCOMPARE(np()->speedTable().ids(), (QList<int>{11, 12}));
    QCOMPARE(np()->speedTable().value(12).countryCode, QStringLiteral("US"));
    QCOMPARE(np()->getFastestNodeId(3), -1);  // nothing answered
  }

  // A node listed in several groups is one server: a pass opens one test connection to it, whatever the
  // number of groups, and every listing shows the speed.
  void speedPassTestsEachDistinctNodeOnce_data() {
    QTest::addColumn<int>("groups");  // every node is listed in each group
    QTest::newRow("one group") << 1;
    QTest::newRow("three groups") << 3;
  }
  void speedPassTestsEachDistinctNodeOnce() {
    QFETCH(int, groups);
    constexpr int kNodes = 12;
    QList<QPair<int, int>> nodes;
    for (int id = 1; id <= kNodes; ++id) nodes << qMakePair(id, int(m_probe.serverPort()));
    m_catalogue = catalogueOf(QList<QList<QPair<int, int>>>(groups, nodes));
    int connections = 0;
    connect(&m_probe, &QTcpServer::newConnection, this, [&] {
      while (QTcpSocket *s = m_probe.nextPendingConnection()) {
        s->deleteLater();
        ++connections;
      }
    });
    QCoro::waitFor(np()->setNodeList(true));
    QTRY_VERIFY(!np()->measuring());
    QTRY_COMPARE(connections, kNodes);
    QCoreApplication::processEvents();  // a test connection beyond the distinct nodes would show here
    QCOMPARE(connections, kNodes);
    QCOMPARE(np()->speedTable().size(), kNodes);
    for (int id = 1; id <= kNodes; ++id) QVERIFY(np()->speedOf(id) > 0);
  }

  // Nodes that never answer are tested side by side, never more than the bound at once: each test holds a
  // connect pending at a silent port, so the kernel's table of pending connects shows the tests under way.
  void speedPassRunsABoundedNumberOfTestsAtOnce() {
    SilentPort silent;
    QVERIFY(silent.isValid());
    constexpr int kNodes = 2 * NodeProvider::kParallelSpeedTests;
    QList<QPair<int, int>> nodes;
    for (int id = 1; id <= kNodes; ++id) nodes << qMakePair(id, int(silent.port()));
    m_catalogue = catalogueOf({nodes});
    QSignalSpy finished(np(), &NodeProvider::speedPassFinished);
    QCoro::waitFor(np()->setNodeList(true));
    QVERIFY(np()->measuring());
    int most = 0;
    QTimer sample;
    connect(&sample, &QTimer::timeout, this, [&] { most = std::max(most, silent.pendingConnects()); });
    sample.start(20);
    QTRY_VERIFY_WITH_TIMEOUT(!np()->measuring(), 30000);
    sample.stop();
    QCOMPARE(most, NodeProvider::kParallelSpeedTests);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(np()->speedTable().size(), kNodes);
    for (int id = 1; id <= kNodes; ++id) QCOMPARE(np()->speedOf(id), 0);
    QCOMPARE(silent.pendingConnects(), 0);  // every test gave its connect up
  }

  void routingMode() {
    QSignalSpy changed(np(), &NodeProvider::changed);
    np()->setGlobalAgent(true);
    np()->setGlobalAgentTip();
    QCOMPARE(changed.size(), 2);
    np()->resetForTests();
    np()->initGlobalAgent();
    QVERIFY(np()->globalAgent());
    QVERIFY(np()->globalAgentTip());
  }

  // The header is drawn before the start-up knows the region (it asks the service for it). A stored rule
  // mode survives that; when no region can be found the run uses global mode without storing it, and a
  // region picked later brings the stored choice back.
  void modeChoiceSurvivesARegionThatArrivesLate_data() {
    QTest::addColumn<bool>("regionFails");
    QTest::addColumn<int>("modeAfterStart");
    QTest::newRow("region found") << false << 1;
    QTest::newRow("no region") << true << 2;
  }
  void modeChoiceSurvivesARegionThatArrivesLate() {
    QFETCH(bool, regionFails);
    QFETCH(int, modeAfterStart);
    m_regionFails = regionFails;
    Preferences::instance().setBool(QStringLiteral("globalAgent"), false);
    ModeHeaderController header;
    QCOMPARE(header.mode(), 1);
    auto start = np()->init();
    QVERIFY(!np()->regionKnown());
    QCoro::waitFor(std::move(start));
    QCOMPARE(np()->country().isoA2.isEmpty(), regionFails);
    QCOMPARE(header.mode(), modeAfterStart);
    QCOMPARE(np()->globalAgent(), modeAfterStart == 2);
    QCOMPARE(Preferences::instance().getBool(QStringLiteral("globalAgent"), true), false);
    // A second header (the mode page) shows the same.
    ModeHeaderController page;
    QCOMPARE(page.mode(), modeAfterStart);
    QCOMPARE(Preferences::instance().getBool(QStringLiteral("globalAgent"), true), false);
    if (regionFails) {
      np()->setCountry(np()->getCountryByIsoA2(QStringLiteral("JP")));
      QCOMPARE(header.mode(), 1);
      QVERIFY(!np()->globalAgent());
    }
  }

  // Catalogue reloads that arrive while a pass is measuring: the table ends holding every node of the
  // newest catalogue and nothing of the older ones, and a caller waiting for speeds (the automatic
  // connect) resumes only then.
  void reloadsDuringASpeedPassEndWithTheNewestCatalogue_data() {
    QTest::addColumn<QList<int>>("reloadAt");  // probe connections after which a reload is asked
    QTest::newRow("one reload") << QList<int>{5};
    QTest::newRow("reloads in the first and the follow-up pass") << QList<int>{3, 12, 30};
    QTest::newRow("two reloads back to back") << QList<int>{4, 5};
  }
  void reloadsDuringASpeedPassEndWithTheNewestCatalogue() {
    QFETCH(QList<int>, reloadAt);
    m_catalogueVersion = 1;
    int connections = 0;
    int reloadsDuringPasses = 0;
    connect(&m_probe, &QTcpServer::newConnection, this, [&] {
      while (QTcpSocket *s = m_probe.nextPendingConnection()) s->deleteLater();
      ++connections;
      if (reloadAt.contains(connections)) {
        if (np()->measuring()) ++reloadsDuringPasses;
        ++m_catalogueVersion;
        np()->reload();
      }
    });
    QCoro::waitFor(np()->setNodeList(true));
    QVERIFY(np()->measuring());
    QTRY_VERIFY(connections >= reloadAt.last());
    QCOMPARE(reloadsDuringPasses, reloadAt.size());
    // The newest answer arrives; from then on a waiting caller gets the newest catalogue's speeds.
    QTRY_COMPARE(m_service.count("/api/server/node/tree"), reloadAt.size() + 1);
    const int newest = m_catalogueVersion;
    QTRY_VERIFY(np()->catalogueHasNode(idsOf(newest).first()));
    // What the automatic connect does with an empty table: wait for the running pass. (A call after the
    // pass ended would start a pass of its own; the follow-up pass is usually still running here.)
    bool waited = false;
    int fastest = 0;
    int measuredTests = 0;
    auto waiter = [&]() -> QCoro::Task<void> {
      if (np()->measuring()) co_await np()->getNodeSpeed();
      measuredTests = connections;
      waited = true;
      fastest = np()->getFastestNodeId(1);
    };
    auto task = waiter();
    QTRY_VERIFY_WITH_TIMEOUT(waited, 20000);
    QVERIFY(!np()->measuring());
    QCOMPARE(np()->speedTable().ids(), idsOf(newest));
    for (const int id : idsOf(newest)) QVERIFY(np()->speedTable().value(id).speed > 0);
    QVERIFY2(idsOf(newest).contains(fastest), qPrintable(QString::number(fastest)));
    // No catalogue was measured twice: at most one whole pass per catalogue. (Usually a newer catalogue
    // cuts the running pass short, but on a busy machine the loopback probes can finish a pass before the
    // reload's answer arrives; that pass then stands until the newer one is measured.)
    QVERIFY2(measuredTests <= (reloadAt.size() + 1) * kNodesPerCatalogue,
             qPrintable(QString::number(measuredTests)));
  }

  // The service words group tabs and the catalogue in the caller's language: a switch asks for both again
  // (in the new language), and the screens' sources show the new words without a restart.
  void languageSwitchReloadsTheServiceTexts_data() {
    QTest::addColumn<bool>("connected");  // a reload while connected keeps the measurements
    QTest::newRow("disconnected") << false;
    QTest::newRow("connected") << true;
  }
  void languageSwitchReloadsTheServiceTexts() {
    QFETCH(bool, connected);
    m_wordedCatalogue = true;
    QCoro::waitFor(np()->init());
    QTRY_VERIFY(!np()->measuring());
    const auto measuredCountryName = [this] {
      const QVariantList japan = np()->nodeSpeedCountryListMap().value(QStringLiteral("JP")).toList();
      return japan.isEmpty() ? QString() : japan.first().value<NodeSpeedMapType>().countryName;
    };
    QCOMPARE(measuredCountryName(), QStringLiteral("日本"));
    if (connected) np()->startTimer(11);
    FilterNodeListController filter;
    filter.load();
    QTRY_VERIFY2(!filter.loading(), "group tabs answered");
    QVERIFY2(filter.groups().size() == 2,
             qPrintable(QString::number(m_service.count("/api/server/node/group"))));
    QCOMPARE(filter.groups().value(1).toMap().value("name").toString(), QStringLiteral("流媒体"));
    QCOMPARE(np()->nodeList().value(0).countries.value(0).nodes.value(0).name, QStringLiteral("东京 1"));
    m_service.clearRequests();
    QSignalSpy changed(np(), &NodeProvider::changed);

    SettingModalController settings;  // the language cards of the settings dialog
    QVERIFY(settings.chooseLanguage(QStringLiteral("en-US")));
    QTRY_COMPARE(filter.groups().value(1).toMap().value("name").toString(), QStringLiteral("Streaming"));
    QTRY_COMPARE(np()->nodeList().value(0).countries.value(0).nodes.value(0).name, QStringLiteral("Tokyo 1"));
    QCOMPARE(np()->nodeList().value(0).countries.value(0).name, QStringLiteral("Japan"));
    QVERIFY(changed.size() >= 1);
    QCOMPARE(m_service.count("/api/server/node/group"), 1);
    QCOMPARE(m_service.count("/api/server/node/tree"), 1);
    // The reloads go out in the new language. (While connected, a poll sent just before the switch may still
    // be read by the stand-in service after it, in the old language: only the reloads are the switch's own.)
    for (const auto &r : m_service.requests())
      if (r.path == QLatin1String("/api/server/node/group") || r.path == QLatin1String("/api/server/node/tree"))
        QCOMPARE(r.header("lang"), QByteArray("en-US"));
    QTRY_VERIFY(!np()->measuring());
    // The measured rows (the fastest-route row reads them) carry the new words too.
    QTRY_COMPARE(measuredCountryName(), QStringLiteral("Japan"));
    if (connected) QCoro::waitFor(np()->stopTimer());
  }

  // Until the catalogue's first answer the node list loads; "no nodes" only for an answer without any.
  void nodeListLoadsUntilTheFirstAnswer_data() {
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("hasNodes");
    QTest::newRow("nodes") << false << true;
    QTest::newRow("failed answer") << true << false;
  }
  void nodeListLoadsUntilTheFirstAnswer() {
    QFETCH(bool, fails);
    QFETCH(bool, hasNodes);
    m_catalogueFails = fails;
    RenderNodeListController list;
    QSignalSpy loading(&list, &RenderNodeListController::loadingChanged);
    QVERIFY(list.loading());
    auto start = np()->init();
    QVERIFY(list.loading());
    QCoro::waitFor(std::move(start));
    QVERIFY(!list.loading());
    QVERIFY(loading.size() >= 1);
    QCOMPARE(!list.countries().isEmpty(), hasNodes);
    // A list given its own catalogue never loads.
    np()->resetForTests();
    RenderNodeListController own;
    own.setCatalogue({});
    QVERIFY(!own.loading());
  }

  void showVipTypeName_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("name");
    QTest::newRow("free") << 1 << QStringLiteral("免费");
    QTest::newRow("vip") << 2 << QStringLiteral("VIP");
    QTest::newRow("svip") << 3 << QStringLiteral("SVIP");
    QTest::newRow("other") << 4 << QString();
  }
  void showVipTypeName() {
    QFETCH(int, level);
    QFETCH(QString, name);
    QCOMPARE(np()->showVipTypeName(level), name);
  }

  // Screens read the stores' records field by field, through the UI layer's bindings.
  void qmlReadsTheStores() {
    Preferences::instance().setString(QStringLiteral("node"), nodeText(12));
    QCoro::waitFor(np()->init());
    UserInfoProvider::instance()->setNotifyNmber(2);
    UserInfoProvider::instance()->setAnnoSum(3);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
      import QtQml
      import Brevane
      QtObject {
        property int groups: NodeProvider.nodeList.length
        property int firstNodeId: NodeProvider.nodeList[0].countries[0].nodes[0].id
        property int checkId: NodeProvider.checkNode.id
        property string checkCountry: NodeProvider.checkNode.country_code
        property bool disconnected: NodeProvider.connectionState === NodeProvider.Disconnected
        property int level: NodeProvider.signalLevel(150)
        property string speedCountry: NodeProvider.minSpeedNode.countryCode
        property bool badge: UserInfoProvider.showBadge
      })",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("groups").toInt(), 2);
    QCOMPARE(object->property("firstNodeId").toInt(), 11);
    QCOMPARE(object->property("checkId").toInt(), 12);
    QCOMPARE(object->property("checkCountry").toString(), QStringLiteral("JP"));
    QVERIFY(object->property("disconnected").toBool());
    QCOMPARE(object->property("level").toInt(), 3);
    QVERIFY(object->property("badge").toBool());
  }

  void leftoverConnectionIsReportedOnce_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("reports");
    QTest::newRow("previous run left node 42 connected") << 42 << 1;
    QTest::newRow("clean exit") << 0 << 0;
  }
  void leftoverConnectionIsReportedOnce() {
    QFETCH(int, stored);
    QFETCH(int, reports);
    if (stored) Preferences::instance().setInt(QStringLiteral("connectNodeId"), stored);
    QSignalSpy routes(UiPort::instance(), &UiPort::routeRequested);
    AppLoaderController loader;
    QSignalSpy finished(&loader, &AppLoaderController::finished);
    loader.start();
    QVERIFY(finished.wait(10000));
    QCOMPARE(routes.size(), 1);
    QCOMPARE(routes.at(0).at(0).toString(), QStringLiteral("/home"));
    QCOMPARE(m_service.count("/api/config"), 1);
    QCOMPARE(m_service.count("/api/app_version/latest"), 1);
    QCOMPARE(m_service.count("/api/user"), 1);
    QTRY_COMPARE(m_service.count("/api/user/device/disconnect"), reports);
    QTest::qWait(300);
    QCOMPARE(m_service.count("/api/user/device/disconnect"), reports);
    if (reports) {
      QCOMPARE(RequestBody::json(m_service.requestsTo("/api/user/device/disconnect").at(0))
                   .value("node_id")
                   .toInt(),
               42);
    }
  }
};

QTEST_GUILESS_MAIN(TstNodeStore)
#include "tst_node_store.moc"

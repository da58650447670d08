#include <deployment.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "api/api_state.h"
#include "envs/envs.h"
#include "platform/connectivity.h"
#include "platform/preferences.h"
#include "request_body.h"
#include "stand_in_server.h"
#include "store/node_provider.h"
#include "ui/startup/api_detect_controller.h"
#include "ui/startup/app_loader_controller.h"
#include "utils/ui_port.h"

// Endpoint detection against real HTTP servers on loopback: one that never answers, one that answers with
// an undecodable body, and working ones.
class TstApiDetect : public QObject {
  Q_OBJECT

  // A working service: ping, address list, IP information, failure and install reports.
  static void serve(StandInServer &s, const QStringList &apiList = {}) {
    s.setHandler([apiList](const StandInServer::Request &r) {
      if (r.path == "/api/config/api_list") {
        QJsonObject data{{"list", QJsonArray::fromStringList(apiList)}};
        return StandInServer::json(
            QJsonDocument(QJsonObject{{"code", 200}, {"msg", ""}, {"data", data}}).toJson());
      }
      if (r.path == "/api/ip_info") {
        return StandInServer::json(
            "{\"code\":200,\"msg\":\"\",\"data\":{\"country\":\"JP\",\"ip\":\"203.0.113.9\"}}");
      }
      return StandInServer::json("{\"code\":200,\"msg\":\"ok\",\"data\":{}}");
    });
  }

  // Runs one detection screen to its end; returns the route it asked for.
  QString detect() {
    QSignalSpy routes(UiPort::instance(), &UiPort::routeRequested);
    auto controller = std::make_unique<ApiDetectController>();
    QSignalSpy finished(controller.get(), &ApiDetectController::finished);
    controller->start();
    if (!finished.wait(20000)) return QStringLiteral("(no route)");
    if (routes.size() != 1 || !routes.at(0).at(2).toBool()) return QStringLiteral("(not one replace)");
    return routes.at(0).at(0).toString();
  }

 private slots:
  void initTestCase() { ApiDetectController::setProbeLimit(std::chrono::milliseconds(1500)); }

  void init() {
    Preferences::instance().remove(QStringLiteral("api_list"));
    Preferences::instance().remove(QStringLiteral("firstInstall"));
    ApiState::setActiveApi(QString());
    ApiState::setClientIp(QString());
  }

  void silentFirstAddressFallsBackAndIsReported() {
    StandInServer a, b, c, x, y;
    for (auto *s : {&a, &b, &c, &x, &y}) QVERIFY(s->isListening());
    a.setHandler([](const StandInServer::Request &) { return StandInServer::Reply{.hold = true}; });
    serve(b, {x.base(), y.base()});
    serve(c);
    serve(x);
    Preferences::instance().setStringList(QStringLiteral("api_list"), {a.base(), b.base(), c.base()});

    QCOMPARE(detect(), QStringLiteral("/app_loader"));
    QCOMPARE(ApiState::activeApi(), b.base());
    QVERIFY(!ApiState::clientIp().isEmpty());
    QCOMPARE(a.count("/api/ping"), 1);
    QCOMPARE(b.count("/api/ping"), 1);
    QCOMPARE(c.requests().size(), 0);  // the first answer wins

    const auto reports = b.requestsTo("/api/api_log");
    QCOMPARE(reports.size(), 1);
    const QVariantMap report = RequestBody::json(reports[0]);
    QCOMPARE(report.value("apis").toStringList(), QStringList{a.base()});
    QCOMPARE(report.value("user_ip").toString(), ApiState::clientIp());
    QCOMPARE(report.value("api_token").toString(), QString::fromLatin1(deployment::kApiToken));
    // The service's address list replaces the stored one.
    QCOMPARE(Preferences::instance().getStringList(QStringLiteral("api_list")),
             (QStringList{x.base(), y.base()}));
    QTRY_COMPARE(b.count("/api/app_report"), 1);
    QTRY_VERIFY(Preferences::instance().getBool(QStringLiteral("firstInstall")));

    // The next start probes the stored addresses first and reports the installation no more.
    QCOMPARE(Envs::apiEndpointList().mid(0, 2), (QStringList{x.base(), y.base()}));
    QCOMPARE(detect(), QStringLiteral("/app_loader"));
    QCOMPARE(ApiState::activeApi(), x.base());
    QCOMPARE(y.requests().size(), 0);
    QCOMPARE(x.count("/api/api_log"), 0);  // nothing failed
    QTest::qWait(300);
    QCOMPARE(x.count("/api/app_report"), 0);
  }

  void undecodableAnswerCountsAsFailed() {
    StandInServer a, b;
    QVERIFY(a.isListening());
    QVERIFY(b.isListening());
    a.setHandler([](const StandInServer::Request &) { return StandInServer::json("this is not JSON"); });
    serve(b);
    Preferences::instance().setStringList(QStringLiteral("api_list"), {a.base(), b.base()});
    QCOMPARE(detect(), QStringLiteral("/app_loader"));
    QCOMPARE(ApiState::activeApi(), b.base());
    const auto reports = b.requestsTo("/api/api_log");
    QCOMPARE(reports.size(), 1);
    QCOMPARE(RequestBody::json(reports[0]).value("apis").toStringList(), QStringList{a.base()});
  }

  void failedInstallReportIsSentAgain() {
    StandInServer b;
    QVERIFY(b.isListening());
    b.setHandler([](const StandInServer::Request &r) {
      if (r.path == "/api/app_report") return StandInServer::json("{\"code\":500,\"msg\":\"busy\"}");
      return StandInServer::json("{\"code\":200,\"msg\":\"\",\"data\":{}}");
    });
    Preferences::instance().setStringList(QStringLiteral("api_list"), {b.base()});
    QCOMPARE(detect(), QStringLiteral("/app_loader"));
    QTRY_COMPARE(b.count("/api/app_report"), 1);
    QTest::qWait(200);
    QVERIFY(!Preferences::instance().contains(QStringLiteral("firstInstall")));
    QCOMPARE(detect(), QStringLiteral("/app_loader"));
    QTRY_COMPARE(b.count("/api/app_report"), 2);
  }

  // The loading screen goes home once the node store's catalogue request is out, so that the catalogue's
  // wait overlaps the building of the home page; but a region lookup that does not answer never holds home
  // back (home comes while that lookup is still waiting, long before its own time-out).
  void loaderGoesHomeAfterTheCatalogueRequest_data() {
    QTest::addColumn<QString>("region");  // "stored", "looked up", "lookup hangs"
    QTest::addColumn<bool>("catalogueAskedFirst");
    QTest::newRow("region stored") << QStringLiteral("stored") << true;
    QTest::newRow("region looked up") << QStringLiteral("looked up") << true;
    QTest::newRow("region lookup hangs") << QStringLiteral("lookup hangs") << false;
  }

  void loaderGoesHomeAfterTheCatalogueRequest() {
    QFETCH(QString, region);
    QFETCH(bool, catalogueAskedFirst);
    StandInServer s;
    QVERIFY(s.isListening());
    if (region == QLatin1String("lookup hangs")) {
      StandInServer::Reply held;
      held.hold = true;
      s.answer(QStringLiteral("/api/ip_info"), held);  // everything else: code 200, empty data
    } else {
      serve(s);
    }
    ApiState::setActiveApi(s.base());
    NodeProvider *np = NodeProvider::instance();
    np->resetForTests();
    Preferences::instance().remove(QStringLiteral("country"));
    if (region == QLatin1String("stored")) {
      CountryType japan;
      japan.isoA2 = QStringLiteral("JP");
      np->setCountry(japan);
      np->resetForTests();  // the stored region stays; the store starts afresh
    }

    QSignalSpy asked(np, &NodeProvider::catalogueRequested);
    int askedAtHome = -1;
    QStringList routes;
    const auto connection = connect(UiPort::instance(), &UiPort::routeRequested, this,
                                    [&](const QString &route) {
                                      routes << route;
                                      askedAtHome = int(asked.size());
                                    });
    auto loader = std::make_unique<AppLoaderController>();
    QSignalSpy finished(loader.get(), &AppLoaderController::finished);
    loader->start();
    QVERIFY(finished.wait(20000));
    disconnect(connection);
    QCOMPARE(routes, QStringList{QStringLiteral("/home")});
    QCOMPARE(askedAtHome > 0, catalogueAskedFirst);
    // Going home happens once, whatever arrives later.
    QTest::qWait(2 * AppLoaderController::kHomeWaitLimitMs);
    QCOMPARE(routes.size(), 1);
    Preferences::instance().remove(QStringLiteral("country"));
  }

  void waitsForANetwork() {
    StandInServer b;
    QVERIFY(b.isListening());
    serve(b);
    Preferences::instance().setStringList(QStringLiteral("api_list"), {b.base()});
    Connectivity::instance().setOverride(true);
    ApiDetectController controller;
    QSignalSpy finished(&controller, &ApiDetectController::finished);
    controller.start();
    QTest::qWait(300);
    QCOMPARE(b.requests().size(), 0);
    QCOMPARE(controller.stage(), ApiDetectController::WaitingForNetwork);
    Connectivity::instance().setOverride(false);
    QVERIFY(finished.wait(10000));
    QCOMPARE(b.count("/api/ping"), 1);
    // A later change does not start a second detection on the same screen.
    Connectivity::instance().setOverride(false);
    QTest::qWait(300);
    QCOMPARE(b.count("/api/ping"), 1);
    Connectivity::instance().clearOverride();
  }
};

QTEST_GUILESS_MAIN(TstApiDetect)
#include "tst_api_detect.moc"

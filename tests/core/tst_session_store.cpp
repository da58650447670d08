#include <qcoro/qcorotask.h>

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>
#include <optional>

#include "api/api_state.h"
#include "fake_engine.h"
#include "platform/credential_store.h"
#include "platform/preferences.h"
#include "stand_in_server.h"
#include "store/node_provider.h"
#include "store/user_info_provider.h"
#include "ui/wiring.h"
#include "utils/check_token.h"
#include "utils/connect_v.h"
#include "utils/login_succ.h"
#include "utils/ui_port.h"

// The session store against a scripted service: signed-in and signed-out start, ticket counts, the
// announcement badge, the traffic history and sign-out.
class TstSessionStore : public QObject {
  Q_OBJECT

  StandInServer m_service;
  // Status for /api/user. Any value but 200 gets the sign-in body with this status as the HTTP
  // code, and 200 gets the user record with digital_id 10086. init sets it back to 401, so each
  // test starts signed out.
  int m_userStatus = 401;
  // failedRefreshKeepsTheSession fills this per data row, including the hold flag that its
  // time-out row sets.
  std::optional<StandInServer::Reply> m_userFault;  // answers /api/user instead, when set
  // Queue of scripted unread counts. Each /api/ticket/unread request consumes the front one.
  QList<int> m_ticketNums;
  // Number of announcements listed by /api/article. The reply's total stays 7 whatever this is, so
  // when announcementBadge sets 9 and the badge turns on, the count must come from the list
  // itself.
  int m_announcements = 7;
  // Raw body for /api/traffic/stat, sent as it stands. init resets it to code 200 with an empty
  // list.
  QByteArray m_traffic;

  // The store is a singleton, so its state carries from test to test unless init resets it.
  UserInfoProvider *store() { return UserInfoProvider::instance(); }
  // Blocks on the credential store's read of the token item. Tests compare the result with an
  // empty QString when nothing is stored.
  static QString token() { return QCoro::waitFor(CredentialStore::instance().read(QStringLiteral("token"))); }

 private slots:
  void initTestCase() {
    wireApplication();
    QVERIFY(m_service.isListening());
    // Requests are told apart by path only; the handler never looks at the method, query or body.
    m_service.setHandler([this](const StandInServer::Request &r) {
      if (r.path == "/api/user") {
        // A set fault takes precedence over m_userStatus, so a test can break /api/user while the
        // session still holds an earlier record.
        if (m_userFault) return *m_userFault;
        if (m_userStatus != 200)
          return StandInServer::json("{\"code\":401,\"msg\":\"请登录\"}", m_userStatus);
        // vip_type is null in this record; signedInStartAndTicketCounts expects it to read as 0.
        return StandInServer::json(
            "{\"code\":200,\"msg\":\"\",\"data\":{\"digital_id\":\"10086\",\"vip_type\":null,"
            "\"email\":\"a@b.c\",\"expire_date\":\"2030-01-01\"}}");
      }
      if (r.path == "/api/ticket/unread") {
        // Each request consumes one scripted count, and an empty queue answers 0. For example,
        // {0,0,3,3,5} answers the first five polls in that order.
        const int num = m_ticketNums.isEmpty() ? 0 : m_ticketNums.takeFirst();
        return StandInServer::json("{\"code\":200,\"msg\":\"\",\"data\":{\"num\":" + QByteArray::number(num) +
                                   "}}");
      }
      if (r.path == "/api/article") {
        // Builds m_announcements objects with ids from 0 to n-1, putting a comma before every one
        // but the first. For 3 this gives {"id":0},{"id":1},{"id":2}.
        QByteArray list;
        for (int i = 0; i < m_announcements; ++i)
          list += (i ? ",{\"id\":" : "{\"id\":") + QByteArray::number(i) + "}";
        return StandInServer::json("{\"code\":200,\"msg\":\"\",\"data\":{\"total\":7,\"list\":[" + list +
                                   "]}}");
      }
      if (r.path == "/api/traffic/stat") return StandInServer::json(m_traffic);
      // Always hands out device-token; the autoLogin first-start row expects this value to end up
      // as the stored token.
      if (r.path == "/api/auto_login") {
        return StandInServer::json("{\"code\":200,\"msg\":\"\",\"data\":{\"token\":\"device-token\"}}");
      }
      // Any other path gets a default-constructed Reply.
      return StandInServer::Reply{};
    });
    // Short intervals keep the polling and retry tests inside their timeouts. The ticket poll runs
    // every 150 ms, and failedRefreshKeepsTheSession expects a first retry wait of 200 followed by
    // 400.
    ApiState::setActiveApi(m_service.base());
    UserInfoProvider::setTicketInterval(150);
    UserInfoProvider::setRetryDelays(200, 800);
    // logoutStopsTheTunnel counts FakeEngine::stops, so the fake has to be installed before any
    // tunnel starts.
    FakeEngine::install();
  }

  void init() {
    // Because the store is shared by all tests, each test starts from a fresh store and an empty
    // request log.
    store()->resetForTests();
    m_service.clearRequests();
    m_userStatus = 401;
    m_userFault.reset();
    m_ticketNums.clear();
    m_announcements = 7;
    m_traffic = "{\"code\":200,\"msg\":\"\",\"data\":{\"list\":[]}}";
    // Clearing the seen-announcement count, the auto-login switch and the token gives every test a
    // signed-out start with default preferences; tests that need a token write it themselves.
    Preferences::instance().remove(QStringLiteral("notifyNmber"));
    Preferences::instance().remove(QStringLiteral("is_auto_login"));
    QCoro::waitFor(CredentialStore::instance().remove(QStringLiteral("token")));
  }

  void signedOutStart() {
    // The spy is created before init, so a notification during init would be counted.
    QSignalSpy changed(store(), &UserInfoProvider::changed);
    QCoro::waitFor(store()->init());
    QVERIFY(!store()->isLogin());
    QCOMPARE(store()->userInfo().digitalId, QString());
    QVERIFY(!store()->hasTicketNumberTimer());
    QCOMPARE(m_service.count("/api/auto_login"), 0);  // not on the desktop platform
    // Even with no stored token, init asks /api/user once, and the request carries no token header
    // value.
    QCOMPARE(m_service.count("/api/user"), 1);
    QCOMPARE(m_service.requestsTo("/api/user").at(0).header("token"), QByteArray());
    QCOMPARE(changed.size(), 0);  // init never notifies
  }

  void signedInStartAndTicketCounts() {
    QCoro::waitFor(CredentialStore::instance().write(QStringLiteral("token"), QStringLiteral("session-1")));
    m_userStatus = 200;
    // Two zeros, then 3 twice, then 5.
    m_ticketNums = {0, 0, 3, 3, 5};
    QSignalSpy changed(store(), &UserInfoProvider::changed);
    QCoro::waitFor(store()->reset());
    // reset notifies once, when the user record arrives.
    QCOMPARE(changed.size(), 1);
    QVERIFY(store()->isLogin());
    QCOMPARE(store()->userInfo().digitalId, QStringLiteral("10086"));
    QCOMPARE(store()->userInfo().vipType, 0);  // null reads as free
    QVERIFY(store()->hasTicketNumberTimer());
    // 0 at start notifies nobody; 3 and 5 notify once each.
    QTRY_VERIFY_WITH_TIMEOUT(m_service.count("/api/ticket/unread") >= 5, 5000);
    QTRY_COMPARE(store()->ticketNum(), 5);
    // One notification from reset and one each for 3 and 5; repeated counts and the starting 0 add
    // none.
    QCOMPARE(changed.size(), 3);
    // A second init keeps one ticket timer.
    QCoro::waitFor(store()->init());
    QVERIFY(store()->hasTicketNumberTimer());
  }

  void resetStoresTheGivenToken() {
    m_userStatus = 200;
    // The given token is written to the credential store, and the next /api/user request carries
    // it in its token header.
    QCoro::waitFor(store()->reset(QStringLiteral("session-2")));
    QCOMPARE(token(), QStringLiteral("session-2"));
    QCOMPARE(m_service.requestsTo("/api/user").last().header("token"), QByteArray("session-2"));
  }

  void autoLogin_data() {
    // A null isAutoLogin leaves the preference unset, and an empty storedToken means no token is
    // written.
    QTest::addColumn<QString>("isAutoLogin");
    QTest::addColumn<QString>("storedToken");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("tokenAfter");
    // Unset switch and no token gives one auto-login request, and its token is stored.
    QTest::newRow("first start of a device") << QString() << QString() << 1 << "device-token";
    // The preference set to "false" prevents the request.
    QTest::newRow("switched off") << "false" << QString() << 0 << QString();
    // An existing token skips the request and is kept as it is.
    QTest::newRow("already signed in") << QString() << "mine" << 0 << "mine";
  }
  void autoLogin() {
    QFETCH(QString, isAutoLogin);
    QFETCH(QString, storedToken);
    QFETCH(int, requests);
    QFETCH(QString, tokenAfter);
    // isNull rather than isEmpty tells an unset switch apart from an explicit string.
    if (!isAutoLogin.isNull())
      Preferences::instance().setString(QStringLiteral("is_auto_login"), isAutoLogin);
    if (!storedToken.isEmpty())
      QCoro::waitFor(CredentialStore::instance().write(QStringLiteral("token"), storedToken));
    QCoro::waitFor(store()->autoLogin());
    QCOMPARE(m_service.count("/api/auto_login"), requests);
    QCOMPARE(token(), tokenAfter);
  }

  void announcementBadge() {
    // Seen count 7 against 7 listed: no badge.
    Preferences::instance().setInt(QStringLiteral("notifyNmber"), 7);
    QCoro::waitFor(store()->initNotifyNmber());
    QCOMPARE(store()->annoSum(), 7);
    QVERIFY(!store()->showBadge());
    // Two more listed than seen turns the badge on after a re-read.
    m_announcements = 9;
    QCoro::waitFor(store()->initNotifyNmber());
    QVERIFY(store()->showBadge());
    QSignalSpy changed(store(), &UserInfoProvider::changed);
    // Setting the seen count clears the badge and persists 5 to preferences; a later sum of 8
    // turns the badge back on.
    store()->setNotifyNmber(5);
    QVERIFY(!store()->showBadge());
    QCOMPARE(Preferences::instance().getInt(QStringLiteral("notifyNmber")), 5);
    store()->setAnnoSum(8);
    QVERIFY(store()->showBadge());
    // Two notifications in total across the two setters.
    QCOMPARE(changed.size(), 2);
    // The 15-second poll hands the same count again and again: only a different one notifies.
    store()->setAnnoSum(8);
    store()->setAnnoSum(8);
    QCOMPARE(changed.size(), 2);
    // A different sum notifies, and 5, equal to the seen count, shows no badge.
    store()->setAnnoSum(5);
    QVERIFY(!store()->showBadge());
    QCOMPARE(changed.size(), 3);
  }

  void placeholderDaysCrossAMonth() {
    // Eight placeholder days counted back from the given date, newest first. From 2024-03-05,
    // index 4 is 2024-03-01 and index 7 is 2024-02-27, which crosses into February.
    const auto days = UserInfoProvider::initInternetTrafficList(QDate(2024, 3, 5));
    QCOMPARE(days.size(), 8);
    QCOMPARE(days.first().reportDate, QStringLiteral("2024-03-05"));
    QCOMPARE(days.at(4).reportDate, QStringLiteral("2024-03-01"));
    QCOMPARE(days.last().reportDate, QStringLiteral("2024-02-27"));
    for (const auto &d : days) QVERIFY(d.upLink == 0 && d.downLink == 0 && d.name.isEmpty());
  }

  void trafficHistory_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("dates");
    // The service lists newest first and the store keeps oldest first; entries with missing fields
    // still count as days.
    QTest::newRow("service order reversed")
        << QByteArray(
               "{\"code\":200,\"data\":{\"list\":[{\"report_date\":\"2024-01-03\",\"down_link\":5},"
               "{\"report_date\":\"2024-01-02\"},{\"report_date\":\"2024-01-01\"}]}}")
        << QStringList{"2024-01-01", "2024-01-02", "2024-01-03"};
    // An empty list, or a non-200 code even with one entry in the list, falls back to the eight
    // placeholders.
    QTest::newRow("empty list gives placeholders")
        << QByteArray("{\"code\":200,\"data\":{\"list\":[]}}") << QStringList{};
    QTest::newRow("failure gives placeholders")
        << QByteArray("{\"code\":500,\"data\":{\"list\":[{}]}}") << QStringList{};
  }
  void trafficHistory() {
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, dates);
    m_traffic = answer;
    QCoro::waitFor(store()->getInternetTraffic());
    QStringList got;
    for (const auto &d : store()->internetTrafficList()) got << d.reportDate;
    // Placeholders start from today, so they are checked only by count and first date.
    if (dates.isEmpty()) {
      QCOMPARE(got.size(), 8);
      QCOMPARE(got.first(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    } else {
      QCOMPARE(got, dates);
    }
  }

  void checkToken_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("type");
    // Expected number of loginRequested signals.
    QTest::addColumn<int>("logins");
    // Expected number of route or push signals combined.
    QTest::addColumn<int>("routes");
    QTest::addColumn<bool>("replaced");
    // Signed in, push and replace each route once to /order, and any other type routes nowhere;
    // signed out, the user is asked to sign in and nothing is routed.
    QTest::newRow("signed in, push") << "t"
                                     << "push" << 0 << 1 << false;
    QTest::newRow("signed in, replace") << "t"
                                        << "replace" << 0 << 1 << true;
    QTest::newRow("signed in, other type") << "t"
                                           << "open" << 0 << 0 << false;
    QTest::newRow("signed out on the desktop") << ""
                                               << "replace" << 1 << 0 << false;
  }
  void checkToken() {
    QFETCH(QString, token);
    QFETCH(QString, type);
    QFETCH(int, logins);
    QFETCH(int, routes);
    QFETCH(bool, replaced);
    if (!token.isEmpty()) QCoro::waitFor(CredentialStore::instance().write(QStringLiteral("token"), token));
    QSignalSpy login(UiPort::instance(), &UiPort::loginRequested);
    QSignalSpy replace(UiPort::instance(), &UiPort::routeRequested);
    QSignalSpy push(UiPort::instance(), &UiPort::pushRequested);
    // The free function ::checkToken, not this slot.
    QCoro::waitFor(::checkToken(QStringLiteral("/order"), type));
    QCOMPARE(login.size(), logins);
    QCOMPARE(replace.size() + push.size(), routes);
    if (routes) {
      // The path is the first signal argument, and a replace must also carry true as its third
      // argument.
      QSignalSpy &used = replaced ? replace : push;
      QCOMPARE(used.size(), 1);
      QCOMPARE(used.at(0).at(0).toString(), QStringLiteral("/order"));
      if (replaced) QVERIFY(used.at(0).at(2).toBool());
    }
    // isLogin asks to sign in only when told to.
    QCOMPARE(QCoro::waitFor(::isLogin(false)), !token.isEmpty());
    // isLogin(false) added no sign-in request, even when signed out.
    QCOMPARE(login.size(), logins);
  }

  void updateAccount() {
    const QString key = QStringLiteral("rememberAccounts");
    Preferences::instance().setString(
        key, QStringLiteral(
                 "[{\"digitalId\":\"1\",\"email\":\"\"},{\"digitalId\":\"10086\",\"email\":\"old@x.y\"}]"));
    m_userStatus = 200;
    QCoro::waitFor(store()->reset(QStringLiteral("session-3")));
    // Only the signed-in user's entry changes: its email is replaced and the password is stored
    // under savedAccountPasswordItem for that id, while entry 0 keeps its empty email.
    QCoro::waitFor(::updateAccount(QStringLiteral("new@x.y"), QStringLiteral("newPass123")));
    const QVariantList accounts =
        QJsonDocument::fromJson(Preferences::instance().getString(key).toUtf8()).toVariant().toList();
    QCOMPARE(accounts.size(), 2);
    QCOMPARE(accounts.at(1).toMap().value("email").toString(), QStringLiteral("new@x.y"));
    QCOMPARE(accounts.at(0).toMap().value("email").toString(), QString());
    QCOMPARE(
        QCoro::waitFor(CredentialStore::instance().read(savedAccountPasswordItem(QStringLiteral("10086")))),
        QStringLiteral("newPass123"));
    // Removes the saved password so later tests start without it.
    QCoro::waitFor(CredentialStore::instance().remove(savedAccountPasswordItem(QStringLiteral("10086"))));

    // A user missing from the list: nothing changes.
    const QString before = QStringLiteral("[{\"digitalId\":\"1\",\"email\":\"\"}]");
    Preferences::instance().setString(key, before);
    QCoro::waitFor(::updateAccount(QStringLiteral("other@x.y")));
    QCOMPARE(Preferences::instance().getString(key), before);
    // An unreadable list is left alone too.
    Preferences::instance().setString(key, QStringLiteral("{oops"));
    QCoro::waitFor(::updateAccount(QStringLiteral("other@x.y")));
    QCOMPARE(Preferences::instance().getString(key), QStringLiteral("{oops"));
    // Removed so later tests start with no remembered accounts.
    Preferences::instance().remove(key);
  }

  void logoutStopsTheTunnel() {
    QCoro::waitFor(CredentialStore::instance().write(QStringLiteral("token"), QStringLiteral("session-1")));
    m_userStatus = 200;
    QCoro::waitFor(store()->reset());
    NodeProvider::instance()->startTimer(11);  // a tunnel is up
    QSignalSpy changed(store(), &UserInfoProvider::changed);
    store()->logout();
    QVERIFY(!store()->isLogin());
    QCOMPARE(store()->userInfo().digitalId, QString());
    // Sign-out puts the eight placeholder days back.
    QCOMPARE(store()->internetTrafficList().size(), 8);
    QVERIFY(!store()->hasTicketNumberTimer());
    // The whole sign-out sends a single notification.
    QCOMPARE(changed.size(), 1);
    // The engine may turn off after logout returns, so isOn is polled.
    QTRY_VERIFY(!NodeProvider::instance()->isOn());
    QCOMPARE(FakeEngine::stops, 1);
    QCOMPARE(token(), QStringLiteral("session-1"));  // the caller removes the token, not logout
    // Signed out already: nothing happens.
    store()->logout();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(FakeEngine::stops, 1);
  }

  // A refresh that fails for any reason but a 401 keeps the user signed in with the last record, says once
  // that the service cannot be reached, and retries with a growing wait; a 401 signs out at once.
  void failedRefreshKeepsTheSession_data() {
    // Reply status for /api/user while the fault is set.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // The Reply's hold flag; only the time-out row sets it, with an empty body.
    QTest::addColumn<bool>("hold");
    QTest::addColumn<bool>("signsOut");
    QTest::newRow("HTTP 500") << 500 << QByteArray("{\"code\":500}") << false << false;
    // An HTML body and a JSON array without data both count as a failed refresh, not as a
    // sign-out.
    QTest::newRow("garbage") << 200 << QByteArray("<html>proxy error") << false << false;
    QTest::newRow("envelope without data") << 200 << QByteArray("[1,2]") << false << false;
    QTest::newRow("time-out") << 200 << QByteArray() << true << false;
    QTest::newRow("401") << 401 << QByteArray("{\"code\":401}") << false << true;
  }
  void failedRefreshKeepsTheSession() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, hold);
    QFETCH(bool, signsOut);
    m_userStatus = 200;
    // Starts signed in with a fresh record, so the failure that follows has a last record to keep.
    QCoro::waitFor(store()->reset(QStringLiteral("session-9")));
    QVERIFY(store()->isLogin());
    QSignalSpy unreachable(store(), &UserInfoProvider::serviceUnreachable);
    QSignalSpy toast(UiPort::instance(), &UiPort::toastRequested);
    // From here on, every /api/user request gets this reply, retries included, until the fault is
    // reset.
    m_userFault = StandInServer::Reply{status, body, {}, hold};
    QCoro::waitFor(store()->reset());
    QCOMPARE(store()->isLogin(), !signsOut);
    // Only a 401 removes the stored token.
    QCOMPARE(token().isEmpty(), signsOut);
    if (signsOut) {
      QCOMPARE(store()->userInfo().digitalId, QString());
      QCOMPARE(unreachable.size(), 0);
      // A retryDelay of -1 means no retry is scheduled.
      QCOMPARE(store()->retryDelay(), -1);
      return;
    }
    QCOMPARE(store()->userInfo().digitalId, QStringLiteral("10086"));
    QCOMPARE(unreachable.size(), 1);
    QCOMPARE(toast.size(), 1);
    QVERIFY(!toast.first().first().toString().isEmpty());
    // The first retry waits the first configured delay, 200 ms.
    QCOMPARE(store()->retryDelay(), 200);
    // The retry fails again: the wait doubles and the user is told only once.
    const int asked = m_service.count(QStringLiteral("/api/user"));
    QTRY_VERIFY_WITH_TIMEOUT(m_service.count(QStringLiteral("/api/user")) > asked, 8000);
    QTRY_COMPARE_WITH_TIMEOUT(store()->retryDelay(), 400, 8000);
    QCOMPARE(unreachable.size(), 1);
    QVERIFY(store()->isLogin());
    // The service answers again and the retries stop.
    m_userFault.reset();
    QTRY_COMPARE_WITH_TIMEOUT(store()->retryDelay(), -1, 8000);
    QVERIFY(store()->isLogin());
  }
};

// The class is declared in this .cpp, so its moc output is included below.
QTEST_GUILESS_MAIN(TstSessionStore)
#include "tst_session_store.moc"

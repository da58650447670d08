#include <qcoro/qcorotask.h>

#include <QElapsedTimer>
#include <QtTest>
#include <functional>
#include <vector>

#include "api/api_state.h"
#include "api/basic/config_api.h"
#include "api/basic/help_article_api.h"
#include "api/basic/public_api.h"
#include "api/basic/version_api.h"
#include "api/feedback/feedback_api.h"
#include "api/mode/node_api.h"
#include "api/mode/node_config_api.h"
#include "api/user/email_api.h"
#include "api/user/find_pwd_api.h"
#include "api/user/internet_traffic_history_api.h"
#include "api/user/login_api.h"
#include "api/user/register_api.h"
#include "api/user/sign_out.h"
#include "api/user/sys_config_api.h"
#include "api/user/update_password.h"
#include "api/user/user_info_api.h"
#include "api/user/uuid_api.h"
#include "platform/credential_store.h"
#include "stand_in_server.h"

namespace {

// One call of an endpoint, reduced to whether its Model says success.
using Call = std::function<QCoro::Task<bool>()>;

// Awaits the endpoint's task and keeps only ok(), so endpoints with different Model payload types
// fit one Call signature and one list.
template <typename T>
QCoro::Task<bool> okOf(QCoro::Task<Model<T>> task) {
  const Model<T> model = co_await std::move(task);
  co_return model.ok();
}

// Every endpoint the client calls, by its path.
QList<std::pair<const char *, Call>> endpoints(const QString &base) {
  // The position in this list is the endpoint index stored in each data row, so the test rebuilds
  // the same list with the same base to find its call. Only the ping entry takes base; the rest go
  // to the active API set in initTestCase.
  return {
      {"GET /api/ping", [base] { return okOf(PublicApi::getApi(base)); }},
      {"GET /api/ip_info", [] { return okOf(PublicApi::getIpInfo()); }},
      {"POST /api/api_log",
       [] { return okOf(PublicApi::postApiLog({QStringLiteral("x")}, QStringLiteral("1.2.3.4"))); }},
      {"POST /api/app_report", [] { return okOf(PublicApi::postInstallReport()); }},
      {"GET /api/poll/event", [] { return okOf(PublicApi::getPollEvent({})); }},
      {"GET /api/config/api_list", [] { return okOf(ConfigApi::getApiList()); }},
      {"GET /api/config", [] { return okOf(ConfigApi::getConfig()); }},
      {"GET /api/article", [] { return okOf(HelpArticleApi::getAnnoList()); }},
      {"GET /api/version", [] { return okOf(VersionApi::getVersion()); }},
      {"GET /api/ticket/unread", [] { return okOf(FeedbackApi::getTicketNum({})); }},
      {"GET /api/server/node/tree", [] { return okOf(NodeApi::getNodeList(QStringLiteral("CN"))); }},
      {"GET node groups", [] { return okOf(NodeApi::getGroupsList()); }},
      {"POST device connect", [] { return okOf(NodeApi::postDevicConnect(1)); }},
      {"POST device disconnect", [] { return okOf(NodeApi::postDevicDisconnect(1)); }},
      {"GET /api/server/node/config",
       [] { return okOf(NodeConfigApi::getNodeConfig(1, QStringLiteral("CN"))); }},
      {"GET /api/email/code", [] { return okOf(EmailApi::getCaptcha(QStringLiteral("a@b.c"), false)); }},
      {"POST /api/verify_code",
       [] { return okOf(EmailApi::verifyEmail(QStringLiteral("a@b.c"), QStringLiteral("1"), {}, {})); }},
      {"PUT /api/user/bindEmail",
       [] { return okOf(EmailApi::bindEmail(QStringLiteral("a@b.c"), QStringLiteral("1"), {}, {})); }},
      {"PUT /api/password",
       [] {
         return okOf(FindPwdApi::findPwd(QStringLiteral("a@b.c"), QStringLiteral("1"),
                                         QStringLiteral("Secret12"), {}, {}));
       }},
      {"GET /api/traffic/stat", [] { return okOf(InternetTrafficHistoryAPi::getTrafficStat()); }},
      {"POST /api/auto_login", [] { return okOf(LoginApi::autoLoginApi()); }},
      {"POST /api/login",
       [] { return okOf(LoginApi::login(QStringLiteral("a@b.c"), QStringLiteral("Secret12"))); }},
      {"POST /api/register", [] { return okOf(RegisterApi::registerAccount({}, {}, {})); }},
      {"POST /api/user/logout", [] { return okOf(SignOut::signOut()); }},
      {"GET /api/sys/config", [] { return okOf(SysConfigApi::getIpAddress()); }},
      {"PUT /api/user/password",
       [] {
         return okOf(UpdatePassword::update(QStringLiteral("Secret12"), QStringLiteral("Secret34"), {}, {}));
       }},
      {"GET /api/user", [] { return okOf(UserInfoApi::getInfo()); }},
      {"GET /api/uuid", [] { return okOf(UUIDApi::getUUID()); }},
  };
}

}  // namespace

// Every endpoint against a service that misbehaves: each call comes back with a failed Model, never hangs
// and never throws, and only a 401 ends the session.
class TstFaultInjection : public QObject {
  Q_OBJECT

  StandInServer m_service;
  // The handler reads this at request time, so assigning it before a call decides that call's
  // reply.
  StandInServer::Reply m_fault;

  // Reads the stored token synchronously; an empty result means the session was ended.
  static QString token() { return QCoro::waitFor(CredentialStore::instance().read(QStringLiteral("token"))); }

 private slots:
  void initTestCase() {
    QVERIFY(m_service.isListening());
    // Capturing this lets the handler see the current m_fault at each request rather than a copy
    // taken here.
    m_service.setHandler([this](const StandInServer::Request &) { return m_fault; });
    ApiState::setActiveApi(m_service.base());
  }

  void init() {
    // Every case starts with the same token, so a 401 in an earlier case cannot decide the next
    // case's session check.
    QCoro::waitFor(CredentialStore::instance().write(QStringLiteral("token"), QStringLiteral("session-f")));
  }

  void everyEndpointFailsCleanly_data() {
    QTest::addColumn<int>("endpoint");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<bool>("endsSession");
    struct Fault {
      const char *name;
      int status;
      QByteArray body;
      QByteArray headers;
      bool endsSession;
    };
    // endsSession is true only for the 401 row, so the test expects the token cleared there and
    // kept after a 500, non-JSON and a truncated cipher text.
    const QList<Fault> faults{
        {"HTTP 500", 500, "{\"code\":500,\"msg\":\"x\"}", {}, false},
        {"garbage", 200, "\x01\x02<html>not json", {}, false},
        // A cipher text cut in the middle of a block and of its base64.
        {"truncated cipher text", 200, "Fcds/TcQtKg62Fr", "encryption: Yes\r\n", false},
        {"401", 401, "{\"code\":401,\"msg\":\"x\"}", {}, true},
    };
    const auto calls = endpoints(m_service.base());
    // Rows are endpoints times faults: the 28 endpoints and 4 faults give 112 rows, each named
    // like "GET /api/uuid, 401".
    for (int i = 0; i < calls.size(); ++i)
      for (const Fault &f : faults)
        QTest::addRow("%s, %s", calls[i].first, f.name)
            << i << f.status << f.body << f.headers << f.endsSession;
  }
  void everyEndpointFailsCleanly() {
    QFETCH(int, endpoint);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, headers);
    QFETCH(bool, endsSession);
    // "Name: value" lines as the server sends them.
    StandInServer::Headers fields;
    // Header lines are CRLF-terminated, so splitting on '\n' leaves a trailing '\r' that trimmed()
    // removes; the empty last piece and any line without a name before the colon are skipped.
    // "encryption: Yes\r\n" gives one field, ("encryption", "Yes").
    for (const QByteArray &line : headers.split('\n')) {
      const int colon = line.indexOf(':');
      if (colon > 0) fields.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    // The last field is false here and true in the silent-service test, where the server sends no
    // answer.
    m_fault = StandInServer::Reply{status, body, fields, false};
    const Call call = endpoints(m_service.base()).at(endpoint).second;
    QElapsedTimer clock;
    clock.start();
    bool ok = true;
    try {
      ok = QCoro::waitFor(call());
    } catch (...) {
      QFAIL("the call threw");
    }
    QVERIFY(clock.elapsed() < 5000);  // a hang guard, not a speed goal
    QVERIFY(!ok);
    // The token must be empty exactly when the row says this fault ends the session.
    QCOMPARE(token().isEmpty(), endsSession);
  }

  // A service that never answers: every call, all at once, gives up within the request limit and keeps
  // the session.
  void everyEndpointGivesUpOnASilentService() {
    m_fault = StandInServer::Reply{200, {}, {}, true};
    std::vector<QCoro::Task<bool>> running;
    // QCoro tasks start running when created, so every request is in flight before the first is
    // awaited and the elapsed time tracks the slowest call instead of the sum, which for 28 calls
    // at 5 seconds each would be 140 seconds.
    for (const auto &e : endpoints(m_service.base())) running.push_back(e.second());
    QElapsedTimer clock;
    clock.start();
    for (auto &task : running) QVERIFY(!QCoro::waitFor(std::move(task)));
    QVERIFY(clock.elapsed() < 7000);  // the 5-second request limit, with room for a loaded machine
    // A silent service ends no session, so the token written by init must still be there.
    QCOMPARE(token(), QStringLiteral("session-f"));
  }
};

QTEST_GUILESS_MAIN(TstFaultInjection)
#include "tst_fault_injection.moc"

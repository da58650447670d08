/*
 * Runs UserInfoProvider and NodeProvider against a real LocalService process, with FakeEngine
 * standing in for the tunnel engine. initTestCase skips the whole case when the service binary
 * isn't built; otherwise it starts the service, points ApiState at it and signs up one user whose
 * token and digital id every later test shares. Qt Test runs the slots in declaration order, and
 * the tests rely on it: signedInStartAndTicketCount leaves the session signed in at level 1 for
 * levelRules, and logoutDisconnectsFirst signs in again only when needed.
 */
#include <qcoro/qcorotask.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include "api/api_state.h"
#include "api/http.h"
#include "fake_engine.h"
#include "local_service.h"
#include "platform/credential_store.h"
#include "platform/preferences.h"
#include "store/node_provider.h"
#include "store/user_info_provider.h"
#include "ui/nodes/upgrade_dialog_controller.h"
#include "ui/wiring.h"
#include "utils/ui_port.h"

namespace {
// Converter handed to Http::post; it returns the decoded map unchanged.
QVariantMap asIs(const QVariantMap &m) { return m; }
}  // namespace

// The session and node stores against the real local service (the engine is scripted here).
class TstStoresService : public QObject {
  Q_OBJECT

  LocalService m_service;
  // Both are set once by signUp in initTestCase and reused by every test.
  QString m_digitalId;
  QString m_token;

  UserInfoProvider *users() { return UserInfoProvider::instance(); }
  NodeProvider *np() { return NodeProvider::instance(); }

  QString signUp() {
    // The service writes the new digital id through the pointer; initTestCase treats an empty
    // returned token as failure.
    return m_service.signUp(QStringLiteral("stores"), QStringLiteral("storesPw12"), &m_digitalId);
  }

  static QString nodeText(int id) {
    // A stored-node object at level 1 in JP; only its id varies.
    return QStringLiteral("{\"id\":%1,\"vip_type\":1,\"country_code\":\"JP\"}").arg(id);
  }

  // Walks groups, then countries, then nodes, and returns the first catalogue node at the given
  // level. levelRules requires a non-zero id, so a missing level fails there.
  NodeListTypeGroupsCountriesNodes catalogueNode(int level) {
    for (const auto &g : np()->nodeList())
      for (const auto &c : g.countries)
        for (const auto &n : c.nodes)
          if (n.vipType == level) return n;
    return {};
  }

 private slots:
  void initTestCase() {
    wireApplication();
    if (!QFile::exists(LocalService::binary())) QSKIP("brevane-service is not built");
    QVERIFY(m_service.start());
    ApiState::setActiveApi(m_service.base());
    // Polls every 300 ms, so the answered ticket shows up well within the 5-second wait.
    UserInfoProvider::setTicketInterval(300);
    FakeEngine::install();
    m_token = signUp();
    QVERIFY(!m_token.isEmpty());
  }

  // Stops the ticket poll before the case ends.
  void cleanupTestCase() { users()->closeTicketNumberTimer(); }

  void signedOutStart() {
    QCoro::waitFor(CredentialStore::instance().remove(QStringLiteral("token")));
    // No token plus a reset store gives the signed-out start.
    users()->resetForTests();
    QCoro::waitFor(users()->init());
    QVERIFY(!users()->isLogin());
    QCOMPARE(users()->internetTrafficList().size(), 8);  // placeholders
    QVERIFY(!users()->hasTicketNumberTimer());
  }

  void signedInStartAndTicketCount() {
    QSignalSpy changed(users(), &UserInfoProvider::changed);
    QCoro::waitFor(users()->reset(m_token));
    QVERIFY(users()->isLogin());
    QCOMPARE(users()->userInfo().digitalId, m_digitalId);
    // A fresh sign-up reads as level 1.
    QCOMPARE(users()->userInfo().vipType, 1);
    QVERIFY(users()->hasTicketNumberTimer());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(users()->ticketNum(), 0);

    // Support answers a ticket: the poll picks up the unread reply and tells the listeners once.
    HttpOptions<QVariantMap> ticket;
    ticket.body = QVariantMap{{"content", "The app does not connect"}, {"email", "me@example.org"}};
    // Opens a support ticket as the signed-in user; the id in the returned data is then passed to
    // the service's admin command.
    const auto created = QCoro::waitFor(Http::post(QStringLiteral("/api/ticket"), &asIs, ticket));
    // On failure, prints the tail of the service console to help find the cause.
    if (!created.ok()) qWarning().noquote() << m_service.console().right(3000);
    QVERIFY2(created.ok(), qPrintable(created.msg));
    m_service.admin({QStringLiteral("answer-ticket"), QString::number(created.data.value("id").toLongLong()),
                     QStringLiteral("Please try another node")});
    QTRY_COMPARE_WITH_TIMEOUT(users()->ticketNum(), 1, 5000);
    // Later polls still return 1 and add nothing: two notifications, one from reset and one from
    // the count reaching 1.
    QTest::qWait(700);  // more polls with the same count
    QCOMPARE(changed.size(), 2);
  }

  void announcementBadge() {
    Preferences::instance().remove(QStringLiteral("notifyNmber"));
    // With no seen count stored and at least one announcement listed, the badge shows.
    QCoro::waitFor(users()->initNotifyNmber());
    const int listed = users()->annoSum();
    QVERIFY(listed > 0);
    QVERIFY(users()->showBadge());
    users()->setNotifyNmber(listed);
    QVERIFY(!users()->showBadge());
    QCOMPARE(Preferences::instance().getInt(QStringLiteral("notifyNmber")), listed);
    // The stored seen count still holds after a fresh read from the service.
    QCoro::waitFor(users()->initNotifyNmber());
    QVERIFY(!users()->showBadge());
  }

  void storedNodeAndFavourites() {
    // 9999 is outside the service's catalogue and 101 and 201 are inside it: favourites keep only
    // catalogue nodes, in their stored order, and the stored node falls back to id 0.
    Preferences::instance().setString(QStringLiteral("node"), nodeText(9999));
    Preferences::instance().setString(
        QStringLiteral("collectNode"),
        QString::fromUtf8(QJsonDocument(QJsonArray{nodeText(101), nodeText(9999), nodeText(201)}).toJson()));
    QCoro::waitFor(np()->init());
    QCOMPARE(np()->checkNode().id, 0);  // no longer in the catalogue: automatic
    QCOMPARE(np()->collectNodeList().size(), 2);
    QCOMPARE(np()->collectNodeList().at(0).id, 101);
    QCOMPARE(np()->collectNodeList().at(1).id, 201);

    Preferences::instance().setString(QStringLiteral("node"), nodeText(101));
    QCoro::waitFor(np()->init());
    QCOMPARE(np()->checkNode().id, 101);
  }

  void levelRules_data() {
    QTest::addColumn<int>("nodeLevel");
    QTest::addColumn<QString>("text");
    QTest::newRow("VIP node") << 2 << QStringLiteral("您当前所在会员组无法使用VIP节点，请升级会员等级。");
    QTest::newRow("SVIP node") << 3 << QStringLiteral("您当前所在会员组无法使用SVIP节点，请升级会员等级。");
  }
  void levelRules() {
    QFETCH(int, nodeLevel);
    QFETCH(QString, text);
    // The user is at level 1, so a level-2 or level-3 node is refused with NeedsUpgrade, the text
    // follows the required level, and the current node is kept.
    const auto node = catalogueNode(nodeLevel);
    QVERIFY(node.id != 0);
    const int before = np()->checkNode().id;
    const auto outcome =
        QCoro::waitFor(np()->setCheckNode(node, QStringLiteral("JP"), users()->userInfo().vipType));
    QCOMPARE(outcome.result, NodeProvider::CheckNodeOutcome::NeedsUpgrade);
    QCOMPARE(UpgradeDialogController::refusalText(outcome.requiredLevel), text);
    QCOMPARE(np()->checkNode().id, before);
  }

  void logoutDisconnectsFirst() {
    if (!users()->isLogin()) QCoro::waitFor(users()->reset(m_token));
    np()->startTimer(101);
    // Waits until the service has seen the device connect call for node 101.
    QTRY_VERIFY(m_service.requestPaths(5).contains(QStringLiteral("/api/user/device/connect")));
    QSignalSpy changed(users(), &UserInfoProvider::changed);
    users()->logout();
    QVERIFY(!users()->isLogin());
    QCOMPARE(changed.size(), 1);
    QTRY_VERIFY(!np()->isOn());
    QTRY_COMPARE(FakeEngine::stops, 1);
    // Besides the engine stop, the device disconnect request must reach the service.
    QVERIFY(m_service.requestPaths(5).contains(QStringLiteral("/api/user/device/disconnect")));
    QVERIFY(!users()->hasTicketNumberTimer());
  }
};

QTEST_GUILESS_MAIN(TstStoresService)
#include "tst_stores_service.moc"

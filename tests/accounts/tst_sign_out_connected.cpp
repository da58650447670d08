/*
 * Runs a full sign-out against a real LocalService and the real tunnel engine. initTestCase wires
 * the application, starts the service, loads the engine plugin, creates an account, signs in with
 * its digital ID and waits for node measuring to finish. The single test then connects and signs
 * out through AccountPanelController. It checks the route to "/home", the logged-out state, the
 * removed token, the cleared node, the engine stopping and exactly one disconnect request reaching
 * the service.
 */
#include <qcoro/qcorotask.h>
#include <tunvex_plugin.h>

#include <QSignalSpy>
#include <QtTest>

#include "free_port.h"
#include "local_service.h"
#include "platform/credential_store.h"
#include "store/node_provider.h"
#include "store/user_info_provider.h"
#include "tunvex/config.h"
#include "ui/account/account_panel_controller.h"
#include "ui/account/account_session.h"
#include "ui/wiring.h"
#include "utils/connect_v.h"
#include "utils/ui_port.h"

// Signing out from the account panel while a tunnel is up, with the real service and the real engine: the
// session ends on both sides, the tunnel goes down, and the home page is shown.
class TstSignOutConnected : public QObject {
  Q_OBJECT
  LocalService m_service;

  // Shortcut to the node singleton, which reports measuring, whether the tunnel is on, and the
  // chosen node.
  NodeProvider *np() { return NodeProvider::instance(); }

 private slots:
  void initTestCase() {
    wireApplication();
    QString error;
    QVERIFY2(m_service.start(&error), qPrintable(error));
    TunvexPlugin::registerWith(qEnvironmentVariable("BREVANE_BUILD_DIR"));
    // Another run on this machine may hold the deployment's control port.
    Config::setControlPort(freeLoopbackPort());
    const QVariantMap who =
        m_service.createAccount(m_service.uniqueEmail("tunnel"), QStringLiteral("tunnelpw1"));
    const auto answer = QCoro::waitFor(AccountSession::instance()->signIn(who.value("digitalId").toString(),
                                                                          who.value("password").toString()));
    QCOMPARE(answer.code, 200);
    QCoro::waitFor(AccountSession::instance()->loginSuccInit(answer.data));
    QVERIFY(UserInfoProvider::instance()->isLogin());
    // Connecting while nodes are still being measured would race the measurement, so the test
    // waits up to 60 seconds for it to end.
    QTRY_VERIFY_WITH_TIMEOUT(!np()->measuring(), 60000);
  }

  // Brings the link down if the test failed before its sign-out did.
  void cleanupTestCase() { QCoro::waitFor(stopLink()); }

  void signOutStopsTheTunnelAndShowsHome() {
    QCoro::waitFor(connectV(UserInfoProvider::instance()->userInfo().vipType));
    QVERIFY2(np()->isOn(), "the engine did not report started");

    QSignalSpy routes(UiPort::instance(), &UiPort::routeRequested);
    AccountPanelController panel;
    QSignalSpy closed(&panel, &AccountPanelController::finished);
    panel.signOut();
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(routes.count(), 1);
    QCOMPARE(routes[0][0].toString(), QStringLiteral("/home"));
    QVERIFY(routes[0][2].toBool());
    QVERIFY(!UserInfoProvider::instance()->isLogin());
    QVERIFY(!QCoro::waitFor(CredentialStore::instance().contains(QStringLiteral("token"))));
    // Sign-out also clears the chosen node, leaving id 0.
    QCOMPARE(np()->checkNode().id, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!np()->isOn(), 10000);
    // The disconnect call reaches the service asynchronously, so the count is polled until it is
    // exactly one.
    QTRY_VERIFY(
        m_service.requestCount(QStringLiteral("POST"), QStringLiteral("/api/user/device/disconnect")) == 1);
  }
};

QTEST_MAIN(TstSignOutConnected)
#include "tst_sign_out_connected.moc"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQuickTest>

#include "api/api_state.h"
#include "api/user/login_api.h"
#include "api/vip/pay_vip_api.h"
#include "local_service.h"
#include "platform/credential_store.h"
#include "screen_test.h"
#include "store/user_info_provider.h"
#include "ui/components/url_launcher.h"

// What the membership screen tests need from outside QML: a signed-in account, the pages the client asked
// the system to open (or a system that cannot open them), the clipboard and window grabs.
class VipSupport : public QObject {
  Q_OBJECT
  Q_PROPERTY(QStringList openedUrls MEMBER m_openedUrls NOTIFY changed)
  Q_PROPERTY(bool openerFails MEMBER m_openerFails NOTIFY changed)

 public:
  QStringList m_openedUrls;
  bool m_openerFails = false;
  LocalService *m_service = nullptr;

  // A new account at `level`, signed in through the session store; returns its digital ID.
  Q_INVOKABLE QString signInNew(int level) {
    const QString email = m_service->uniqueEmail(QStringLiteral("vip"));
    const QVariantMap account = m_service->createAccount(email, QStringLiteral("Secret123"));
    const QString digitalId = account.value(QStringLiteral("digitalId")).toString();
    if (level > 0) m_service->setMembership(digitalId, level, 30);
    const auto login = QCoro::waitFor(LoginApi::login(email, QStringLiteral("Secret123")));
    QCoro::waitFor(UserInfoProvider::instance()->reset(login.data.token));
    return digitalId;
  }
  Q_INVOKABLE void signOut() {
    QCoro::waitFor(CredentialStore::instance().remove(QStringLiteral("token")));
    UserInfoProvider::instance()->logout();
  }
  // An order of the signed-in account, created the way the payment panel creates one.
  Q_INVOKABLE bool createOrder(int planId, int channelId) {
    return QCoro::waitFor(PayVipApi::payCard(channelId, planId)).code == 200;
  }
  Q_INVOKABLE void refreshUser() { QCoro::waitFor(UserInfoProvider::instance()->reset()); }
  Q_INVOKABLE QString clipboardText() const {
    return QGuiApplication::clipboard() ? QGuiApplication::clipboard()->text() : QString();
  }
  Q_INVOKABLE void clearUrls() {
    m_openedUrls.clear();
    emit changed();
  }
  Q_INVOKABLE bool grabWindow(QQuickItem *item, const QString &name) const {
    return ScreenTest::grabWindow(item, ScreenTest::screenshotDir(QStringLiteral("vip")), name);
  }

 signals:
  void changed();
};

class Setup : public ServiceScreenSetup {
  Q_OBJECT
 public:
  Setup() : ServiceScreenSetup(QStringLiteral("VipSupport")) {}

 protected:
  void started() override {
    m_support.m_service = &m_service;
    // No browser opens during a test: the pages are recorded, and a test may play a system without one.
    UrlLauncher::setOpener([this](const QUrl &url) {
      if (m_support.m_openerFails) return false;
      m_support.m_openedUrls << url.toString();
      emit m_support.changed();
      return true;
    });
  }
  QObject *supportObject() override { return &m_support; }

 private:
  VipSupport m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(brevane_vip, Setup)

#include "vip_setup.moc"

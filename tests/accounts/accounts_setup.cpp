#include <QQmlEngine>
#include <QQuickItem>
#include <QtQuickTest>

#include "api/api_state.h"
#include "api/http.h"
#include "local_service.h"
#include "platform/credential_store.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "screen_test.h"
#include "store/locale_provider.h"
#include "store/remember_accounts.h"
#include "ui/account/account_session.h"
#include "ui/components/url_launcher.h"

// What the account screen tests need from outside QML: the local service, the saved accounts and their
// password items, the pages the panel opened, window grabs.
class TestSupport : public QObject {
  Q_OBJECT
  Q_PROPERTY(QStringList openedUrls MEMBER m_openedUrls NOTIFY changed)

 public:
  QStringList m_openedUrls;

  Q_INVOKABLE QString pref(const QString &key) const { return Preferences::instance().getString(key); }
  Q_INVOKABLE void setPref(const QString &key, const QString &value) {
    Preferences::instance().setString(key, value);
  }
  Q_INVOKABLE void removePref(const QString &key) { Preferences::instance().remove(key); }
  // The saved accounts as stored (entries without passwords).
  Q_INVOKABLE QVariantList savedAccounts() const {
    QVariantList out;
    for (const auto &e : RememberAccounts::read().entries) out << e;
    return out;
  }
  Q_INVOKABLE QString savedPassword(const QString &digitalId) const {
    return QCoro::waitFor(RememberAccounts::password(digitalId));
  }
  Q_INVOKABLE void forgetSavedAccounts() {
    for (const auto &e : RememberAccounts::read().entries)
      QCoro::waitFor(RememberAccounts::removePassword(e.value(QStringLiteral("digitalId")).toString()));
    Preferences::instance().remove(QString::fromLatin1(RememberAccounts::kKey));
  }
  Q_INVOKABLE void setSavedPassword(const QString &digitalId, const QString &password) {
    QCoro::waitFor(RememberAccounts::setPassword(digitalId, password));
  }
  // Points the client at another base address (a closed port plays a service that does not answer).
  Q_INVOKABLE void setActiveApi(const QString &base) { ApiState::setActiveApi(base); }
  Q_INVOKABLE bool hasToken() const {
    return QCoro::waitFor(CredentialStore::instance().contains(QStringLiteral("token")));
  }
  // Every console and debug line the client wrote during the run.
  QStringList m_logLines;
  Q_INVOKABLE QStringList logLines() const { return m_logLines; }
  Q_INVOKABLE void clearUrls() {
    m_openedUrls.clear();
    emit changed();
  }
  Q_INVOKABLE QString screenshotDir() const { return ScreenTest::screenshotDir(); }
  Q_INVOKABLE bool grabWindow(QQuickItem *item, const QString &name) const {
    return ScreenTest::grabWindow(item, screenshotDir(), name);
  }

 signals:
  void changed();
};

class Setup : public ServiceScreenSetup {
  Q_OBJECT
 public:
  Setup() : ServiceScreenSetup(QStringLiteral("TestSupport")) {}

 protected:
  void started() override {
    Log::setSink([this](Log::Kind, const QString &line) { m_support.m_logLines << line; });
    // No browser opens during a test: the pages are recorded instead.
    UrlLauncher::setOpener([this](const QUrl &url) {
      m_support.m_openedUrls << url.toString();
      emit m_support.changed();
      return true;
    });
  }
  QObject *supportObject() override { return &m_support; }

 private:
  TestSupport m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(brevane_accounts, Setup)

#include "accounts_setup.moc"

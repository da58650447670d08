#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest>

#include "api/api_state.h"
#include "api/http.h"
#include "local_service.h"
#include "platform/credential_store.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "store/locale_provider.h"
#include "store/remember_accounts.h"
#include "ui/account/account_session.h"
#include "ui/url_launcher.h"

// What the account screen tests need from outside QML: the local service, the saved accounts and their
// password items, the pages the panel opened, window grabs.
class TestSupport : public QObject {
  Q_OBJECT
  Q_PROPERTY(QStringList openedUrls MEMBER m_openedUrls NOTIFY changed)

 public:
  QStringList m_openedUrls;

  Q_INVOKABLE QString pref(const QString &key) const { return Preferences::instance().getString(key); }
  Q_INVOKABLE void setPref(const QString &key, const QString &value) { Preferences::instance().setString(key, value); }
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
  Q_INVOKABLE bool hasToken() const { return QCoro::waitFor(CredentialStore::instance().contains(QStringLiteral("token"))); }
  // Every console and debug line the client wrote during the run.
  QStringList m_logLines;
  Q_INVOKABLE QStringList logLines() const { return m_logLines; }
  Q_INVOKABLE void clearUrls() {
    m_openedUrls.clear();
    emit changed();
  }
  Q_INVOKABLE QString screenshotDir() const {
    const QString dir = qEnvironmentVariable("BREVANE_BUILD_DIR", QStringLiteral(".")) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir;
  }
  Q_INVOKABLE bool grabWindow(QQuickItem *item, const QString &name) const {
    if (!item || !item->window()) return false;
    return item->window()->grabWindow().save(screenshotDir() + QLatin1Char('/') + name + QStringLiteral(".png"));
  }

 signals:
  void changed();
};

// The session as the account dialogs see it, kept by the test: the token in the credential store and the
// user record fetched from the service.
class StandInSession {
 public:
  QVariantMap user;

  QCoro::Task<void> fetchUser() {
    auto request = Http::get(QStringLiteral("/api/user"), [](const QVariantMap &m) { return m; });
    const auto answer = co_await request;
    user.clear();
    if (answer.code != 200) co_return;
    for (auto it = answer.data.cbegin(); it != answer.data.cend(); ++it) {
      QString key;
      bool upper = false;
      for (const QChar c : it.key()) {
        if (c == u'_') {
          upper = true;
          continue;
        }
        key += upper ? c.toUpper() : c;
        upper = false;
      }
      user.insert(key, it.value());
    }
  }

  void install() {
    AccountSession::Operations ops = AccountSession::operations();
    ops.currentUser = [this] { return user; };
    ops.loginSuccInit = [this](QString token) -> QCoro::Task<void> {
      co_await CredentialStore::instance().write(QStringLiteral("token"), token);
      co_await fetchUser();
    };
    ops.signOutLocally = [this]() -> QCoro::Task<void> {
      co_await Http::delToken();
      user.clear();
    };
    ops.refreshUser = [this]() -> QCoro::Task<void> { co_await fetchUser(); };
    ops.updateAccount = [this](std::optional<QString> email, std::optional<QString> password) -> QCoro::Task<void> {
      auto saved = RememberAccounts::read();
      const QString id = user.value(QStringLiteral("digitalId")).toString();
      for (auto &entry : saved.entries) {
        if (entry.value(QStringLiteral("digitalId")).toString() != id) continue;
        if (email) entry.insert(QStringLiteral("email"), *email);
        if (password) co_await RememberAccounts::setPassword(id, *password);
        RememberAccounts::write(saved.entries);
        co_return;
      }
    };
    AccountSession::setOperations(ops);
  }
};

class Setup : public QObject {
  Q_OBJECT
 public slots:
  void applicationAvailable() {
    Preferences::instance().setString(QStringLiteral("lang"), QStringLiteral("zh"));
    QString error;
    if (!m_service.start(&error)) qFatal("%s", qPrintable(error));
    m_session.install();
    Log::setSink([this](Log::Kind, const QString &line) { m_support.m_logLines << line; });
    // No browser opens during a test: the pages are recorded instead.
    UrlLauncher::setOpener([this](const QUrl &url) {
      m_support.m_openedUrls << url.toString();
      emit m_support.changed();
      return true;
    });
  }
  void qmlEngineAvailable(QQmlEngine *engine) {
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    LocaleProvider::instance()->addEngine(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("TestSupport"), &m_support);
    engine->rootContext()->setContextProperty(QStringLiteral("Service"), &m_service);
  }

 private:
  TestSupport m_support;
  LocalService m_service;
  StandInSession m_session;
};

QUICK_TEST_MAIN_WITH_SETUP(brevane_accounts, Setup)

#include "accounts_setup.moc"

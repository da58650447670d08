/*
 * Fronts the account flows for QML. A replaceable Operations table carries the user record, login
 * set-up, local sign-out, account update, refresh and URL opening, and by default it uses the real
 * providers. The singleton relays user-provider changes as userChanged and forwards toasts, routes
 * and dialogs to the UI port and modal host. Sign-in maps a login answer into a token model, and
 * login set-up, local sign-out and refresh emit userChanged after their task completes.
 */
#include "ui/account/account_session.h"

#include "api/http.h"
#include "api/user/login_api.h"
#include "store/node_provider.h"
#include "store/user_info_provider.h"
#include "ui/components/url_launcher.h"
#include "ui/pc_modals.h"
#include "utils/login_succ.h"
#include "utils/ui_port.h"

namespace {
AccountSession::Operations defaults() {
  AccountSession::Operations ops;
  ops.currentUser = [] { return UserInfoProvider::instance()->userInfo().toMap(); };
  ops.loginSuccInit = [](QString token) { return ::loginSuccInit(token); };
  ops.signOutLocally = []() -> QCoro::Task<void> {
    // The token deletion is awaited before the node reset, and the user record is cleared only
    // after both finish.
    auto removal = Http::delToken();
    co_await removal;
    // Back to the automatic choice, which every account may use.
    auto reset =
        NodeProvider::instance()->setCheckNode(NodeListTypeGroupsCountriesNodes{}, QStringLiteral("CN"), 0);
    co_await reset;
    UserInfoProvider::instance()->logout();
  };
  ops.updateAccount = [](std::optional<QString> email, std::optional<QString> password) {
    return ::updateAccount(email, password);
  };
  ops.refreshUser = []() { return UserInfoProvider::instance()->reset(); };
  ops.openUrl = [](const QUrl &url) {
    UrlLauncher::instance()->openUrl({{QStringLiteral("id"), 1},
                                      {QStringLiteral("jumpType"), QStringLiteral("url")},
                                      {QStringLiteral("jumpContent"), url.toString()}});
  };
  return ops;
}
}  // namespace

void AccountSession::registerDialogs() {
  const QString folder = QStringLiteral("page/account/");
  // Each dialog is registered under its short name with its QML file in page/account/, and all of
  // them get the same 542 value.
  const std::pair<const char *, const char *> dialogs[] = {
      {"login", "LoginModal.qml"},
      {"regist", "RegistModal.qml"},
      {"switchAccount", "SwitchAccountModal.qml"},
      {"forget", "ForgetModal.qml"},
      {"verify", "VerifyModal.qml"},
      {"retrievePwd", "RetrievePwdModal.qml"},
      {"updatePwd", "UpdatePwdModal.qml"},
      {"bindEmail", "BindEmailModal.qml"},
      {"account", "AccountModal.qml"},
      {"succeed", "SucceedModal.qml"},
  };
  for (const auto &[name, file] : dialogs)
    PcModals::registerDialog(QString::fromLatin1(name), {folder + QString::fromLatin1(file), 542, {}});
}

AccountSession *AccountSession::instance() {
  // Built once; the connection turns every user-provider change into userChanged.
  static AccountSession *session = [] {
    auto *s = new AccountSession();
    QObject::connect(UserInfoProvider::instance(), &UserInfoProvider::changed, s,
                     &AccountSession::userChanged);
    return s;
  }();
  return session;
}

AccountSession *AccountSession::create(QQmlEngine *, QJSEngine *) {
  // C++ ownership stops the QML engine from deleting the shared instance.
  QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
  return instance();
}

AccountSession::Operations &AccountSession::operations() {
  static Operations ops = defaults();
  return ops;
}

void AccountSession::setOperations(Operations ops) {
  operations() = std::move(ops);
  // The new table applies to every later call, since each method reads operations() at call time.
  instance()->notifyUser();
}

// Read anew on each call. userEmail and userDigitalId each fetch the whole map and take one key,
// which is empty when absent.
QVariantMap AccountSession::user() const { return operations().currentUser(); }
QString AccountSession::userEmail() const { return user().value(QStringLiteral("email")).toString(); }
QString AccountSession::userDigitalId() const { return user().value(QStringLiteral("digitalId")).toString(); }

QCoro::Task<Model<QString>> AccountSession::signIn(QString account, QString password) {
  // Only code, msg and token are carried over; the rest of the login answer is dropped.
  auto request = LoginApi::login(account, password);
  const Model<LoginType> answer = co_await request;
  Model<QString> token;
  token.code = answer.code;
  token.msg = answer.msg;
  token.data = answer.data.token;
  co_return token;
}

QCoro::Task<void> AccountSession::loginSuccInit(QString token) {
  co_await operations().loginSuccInit(token);
  emit userChanged();
}

QCoro::Task<void> AccountSession::signOutLocally() {
  co_await operations().signOutLocally();
  emit userChanged();
}

QCoro::Task<void> AccountSession::updateAccount(std::optional<QString> email,
                                                std::optional<QString> password) {
  auto update = operations().updateAccount(email, password);
  // Unlike login set-up, local sign-out and refresh, this emits no userChanged itself.
  co_await update;
}

QCoro::Task<void> AccountSession::refreshUser() {
  co_await operations().refreshUser();
  emit userChanged();
}

void AccountSession::openUrl(const QUrl &url) { operations().openUrl(url); }

void AccountSession::toast(const QString &text) { UiPort::instance()->toast(text); }
void AccountSession::go(const QString &route) { UiPort::instance()->go(route); }
void AccountSession::replace(const QString &route) { UiPort::instance()->replace(route); }

void AccountSession::openDialog(const QString &name, const QVariantMap &props) {
  // The signal goes out before the modal host opens the dialog.
  emit dialogRequested(name, props);
  PcModals::instance()->open(name, props);
}

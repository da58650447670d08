/*
 * Sign-in dialog logic: the setters re-run the field rules, load fills the form from the first
 * saved account and its stored password, and handleLogin signs in through AccountSession,
 * initialises the session, then updates the saved accounts according to the remember choice. Each
 * coroutine holds a QPointer to itself because the dialog can be destroyed during a wait, and it
 * touches members afterwards only while that pointer holds.
 */
#include "ui/account/login_controller.h"

#include <QPointer>

#include "platform/log.h"
#include "store/remember_accounts.h"
#include "ui/account/account_rules.h"
#include "ui/account/account_session.h"

void LoginController::setAccount(const QString &text) {
  if (text == m_account) return;
  m_account = text;
  m_accountError = AccountRules::required(text, AccountRules::AccountEmpty);
  emit changed();
}

void LoginController::setPassword(const QString &text) {
  if (text == m_password) return;
  m_password = text;
  m_passwordError = AccountRules::required(text, AccountRules::PasswordEmpty);
  emit changed();
}

void LoginController::open() { load(); }

QCoro::Task<void> LoginController::load() {
  const auto saved = RememberAccounts::read();
  if (!saved.error.isEmpty()) {
    Log::console(QStringLiteral("账户列表解析错误222: ") + saved.error);
    co_return;
  }
  // addAccount asks for a blank form, so nothing is filled in.
  if (saved.entries.isEmpty() || m_addAccount) co_return;
  const QVariantMap first = saved.entries.first();
  QPointer<LoginController> self(this);
  const QString password =
      co_await RememberAccounts::password(first.value(QStringLiteral("digitalId")).toString());
  if (!self) co_return;
  // Fields the user already typed into win over the saved account.
  if (m_account.isEmpty() && m_password.isEmpty()) {
    m_account = RememberAccounts::accountText(first);
    m_password = password;
    emit changed();
  }
}

void LoginController::submit() {
  // handleLogin sets m_loading, so a second click during a sign-in does nothing.
  if (m_loading) return;
  handleLogin();
}

QCoro::Task<void> LoginController::handleLogin() {
  // canSubmit exposes the same check, so an empty field just returns without a request.
  if (m_account.isEmpty() || m_password.isEmpty()) co_return;
  AccountSession *session = AccountSession::instance();
  // The values are copied before any wait, so edits made while the request runs change neither
  // what is signed in nor what is remembered.
  const QString typed = m_account;
  const QString password = m_password;
  const bool remember = m_remember;
  // Typing the signed-in user's e-mail or digital ID ends here with a toast and sends no request.
  if (typed == session->userEmail() || typed == session->userDigitalId()) {
    session->toast(tr("该账号已登录"));
    co_return;
  }
  m_loading = true;
  emit changed();
  QPointer<LoginController> self(this);
  const auto answer = co_await session->signIn(typed, password);
  if (answer.code == 200) {
    co_await session->loginSuccInit(answer.data);
    // Remembering runs after loginSuccInit because it reads the digitalId from the refetched user.
    co_await rememberAccount(typed, password, remember);
    if (self) emit self->finished();
    session->toast(tr("登录成功！"));
    session->go(QStringLiteral("/home"));
  } else {
    session->toast(answer.msg);
  }
  // If the dialog died during the wait, its members are gone, so the loading flag is left alone.
  if (!self) co_return;
  m_loading = false;
  emit changed();
}

QCoro::Task<void> LoginController::rememberAccount(QString typed, QString password, bool remember) {
  auto saved = RememberAccounts::read();
  if (remember) {
    // When ticked, a parse error is only logged, and the list afterSignIn builds is written
    // anyway.
    if (!saved.error.isEmpty()) Log::console(QStringLiteral("账户列表解析错误: ") + saved.error);
    const QVariantMap user = AccountSession::instance()->user();
    RememberAccounts::write(RememberAccounts::afterSignIn(saved.entries, typed, user));
    co_await RememberAccounts::setPassword(user.value(QStringLiteral("digitalId")).toString(), password);
    co_return;
  }
  // An unreadable list is left for the next ticked sign-in to replace.
  if (!saved.error.isEmpty()) co_return;
  // forget returns the digital IDs left without a saved account, and their stored passwords are
  // removed after the list is written.
  const QStringList orphaned = RememberAccounts::forget(saved.entries, typed);
  RememberAccounts::write(saved.entries);
  for (const QString &id : orphaned) co_await RememberAccounts::removePassword(id);
}

#include "ui/account/retrieve_pwd_controller.h"

#include <QPointer>

#include "api/user/find_pwd_api.h"
#include "store/remember_accounts.h"
#include "ui/account/account_rules.h"
#include "ui/account/account_session.h"

void RetrievePwdController::setPassword(const QString &text) {
  if (text == m_password) return;
  m_password = text;
  m_passwordError = AccountRules::password(text);
  emit changed();
}

void RetrievePwdController::setConfirm(const QString &text) {
  if (text == m_confirm) return;
  m_confirm = text;
  m_confirmError = AccountRules::password(text);
  emit changed();
}

void RetrievePwdController::submit() { updatePwd(); }

QCoro::Task<void> RetrievePwdController::updatePwd() {
  AccountSession *session = AccountSession::instance();
  if (m_password != m_confirm) {
    session->toast(tr("两次输入密码不一致"));
    co_return;
  }
  // The rules show on the fields; the service has the last word on the password.
  QPointer<RetrievePwdController> self(this);
  const QString email = m_email;
  const QString password = m_password;
  bool reset = false;
  auto request = FindPwdApi::findPwd(
      email, m_code, password, [&reset] { reset = true; },
      [session](const QString &msg) { session->toast(msg); });
  co_await request;
  if (!reset) co_return;
  if (self) emit self->finished();
  auto update = session->updateAccount(std::nullopt, password);
  co_await update;
  // Whoever resets a password is usually signed out, so the saved account of this address is found by its
  // e-mail: its saved password would otherwise be the old one.
  for (const QVariantMap &entry : RememberAccounts::read().entries) {
    if (entry.value(QStringLiteral("email")).toString() == email) {
      co_await RememberAccounts::setPassword(entry.value(QStringLiteral("digitalId")).toString(), password);
    }
  }
  session->openDialog(QStringLiteral("succeed"), {{QStringLiteral("variant"), 1}});
}

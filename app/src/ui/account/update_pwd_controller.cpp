/*
 * Change-password dialog logic: each setter re-runs the password rule. handleFinish checks all
 * three fields again, requires the two new entries to match and sends the change. On success it
 * closes the dialog, updates the saved account with the new password and opens the success dialog.
 */
#include "ui/account/update_pwd_controller.h"

#include <QPointer>

#include "api/user/update_password.h"
#include "ui/account/account_rules.h"
#include "ui/account/account_session.h"

void UpdatePwdController::setOldPassword(const QString &text) {
  if (text == m_old) return;
  m_old = text;
  m_oldError = AccountRules::password(text);
  emit changed();
}

void UpdatePwdController::setPassword(const QString &text) {
  if (text == m_password) return;
  m_password = text;
  m_passwordError = AccountRules::password(text);
  emit changed();
}

void UpdatePwdController::setConfirm(const QString &text) {
  if (text == m_confirm) return;
  m_confirm = text;
  m_confirmError = AccountRules::password(text);
  emit changed();
}

void UpdatePwdController::submit() { handleFinish(); }

QCoro::Task<void> UpdatePwdController::handleFinish() {
  AccountSession *session = AccountSession::instance();
  m_oldError = AccountRules::password(m_old);
  m_passwordError = AccountRules::password(m_password);
  m_confirmError = AccountRules::password(m_confirm);
  emit changed();
  // The mismatch check comes after the errors are emitted, so mismatched invalid entries show both
  // the field errors and the toast.
  if (m_password != m_confirm) {
    session->toast(tr("两次输入密码不一致"));
    co_return;
  }
  if (m_oldError != AccountRules::None || m_passwordError != AccountRules::None ||
      m_confirmError != AccountRules::None) {
    co_return;
  }
  // blurRequested lets the dialog drop focus before the request goes out.
  emit blurRequested();
  QPointer<UpdatePwdController> self(this);
  const QString password = m_password;
  bool changedOk = false;
  auto request = UpdatePassword::update(
      m_old, password, [&changedOk] { changedOk = true; },
      [session](const QString &msg) { session->toast(msg); });
  co_await request;
  // Only the success callback sets changedOk, and failures were already shown as a toast by the
  // error callback.
  if (!changedOk) co_return;
  if (self) emit self->finished();
  auto update = session->updateAccount(std::nullopt, password);
  co_await update;
  session->openDialog(QStringLiteral("succeed"), {{QStringLiteral("variant"), 1}});
}

/*
 * Registration dialog logic: open asks the service for a digital ID, sendCode checks the e-mail
 * and requests a code, and the countdown starts only when the service confirms the code was sent.
 * handleRegist checks every field, registers, then signs in with the new digital ID and password.
 * Each setter re-runs only its own field's rule. The coroutines keep a QPointer to themselves and
 * check it after each wait, because the dialog can close while a request runs.
 */
#include "ui/account/regist_controller.h"

#include <QPointer>
#include <QTimer>

#include "api/user/email_api.h"
#include "api/user/register_api.h"
#include "api/user/uuid_api.h"
#include "ui/account/account_rules.h"
#include "ui/account/account_session.h"

RegistController::RegistController(QObject *parent) : QObject(parent) {}

void RegistController::setEmail(const QString &text) {
  if (text == m_email) return;
  m_email = text;
  m_emailError = AccountRules::email(text, AccountRules::Registration);
  emit changed();
}

void RegistController::setCode(const QString &text) {
  if (text == m_code) return;
  m_code = text;
  m_codeError = AccountRules::required(text, AccountRules::CodeEmpty);
  emit changed();
}

void RegistController::setPassword(const QString &text) {
  if (text == m_password) return;
  m_password = text;
  m_passwordError = AccountRules::password(text);
  emit changed();
}

void RegistController::setConfirm(const QString &text) {
  if (text == m_confirm) return;
  m_confirm = text;
  m_confirmError = AccountRules::password(text);
  emit changed();
}

void RegistController::open() { requestDigitalId(); }

QCoro::Task<void> RegistController::requestDigitalId() {
  QPointer<RegistController> self(this);
  // The reply arrives in the callback, and the QPointer capture drops it if the dialog is gone by
  // then.
  auto request = UUIDApi::getUUID([self](const UUID &uuid) {
    if (!self) return;
    self->m_digitalId = uuid.digitalId;
    emit self->changed();
  });
  co_await request;
}

void RegistController::sendCode() {
  // A click during the countdown is ignored, and the countdown itself starts only after a
  // successful send.
  if (m_countdown.running()) return;
  sendCodeTask();
}

QCoro::Task<void> RegistController::sendCodeTask() {
  m_emailError = AccountRules::email(m_email, AccountRules::Registration);
  emit changed();
  if (m_emailError != AccountRules::None) co_return;
  QPointer<RegistController> self(this);
  auto request = EmailApi::getCaptcha(m_email, false);
  const auto answer = co_await request;
  if (answer.code == 200) {
    AccountSession::instance()->toast(tr("验证码已发送"));
    if (self) self->m_countdown.start();
  } else {
    AccountSession::instance()->toast(answer.msg);
  }
}

bool RegistController::validateAll() {
  m_emailError = AccountRules::email(m_email, AccountRules::Registration);
  m_codeError = AccountRules::required(m_code, AccountRules::CodeEmpty);
  m_passwordError = AccountRules::password(m_password);
  // The confirmation gets the same password rule, and whether it matches is checked separately in
  // handleRegist.
  m_confirmError = AccountRules::password(m_confirm);
  emit changed();
  return m_emailError == AccountRules::None && m_codeError == AccountRules::None &&
         m_passwordError == AccountRules::None && m_confirmError == AccountRules::None;
}

void RegistController::submit() {
  if (m_loading) return;
  handleRegist();
}

QCoro::Task<void> RegistController::handleRegist() {
  // The order is rules, then the match, then the digital ID, and each failure stops before any
  // request is sent.
  if (!validateAll()) co_return;
  AccountSession *session = AccountSession::instance();
  if (m_password != m_confirm) {
    session->toast(tr("两次输入密码不一致"));
    co_return;
  }
  QPointer<RegistController> self(this);
  // With no digital ID yet, the user gets a toast and the ID is requested again after retryMs
  // (2000 ms unless QML sets it). The user has to submit again.
  if (m_digitalId.isEmpty()) {
    session->toast(tr("未获取到数字ID，请稍后重试"));
    QTimer::singleShot(m_retryMs, this, [self] {
      if (self) self->requestDigitalId();
    });
    co_return;
  }
  m_loading = true;
  emit changed();
  const RegisterApi::Form form{m_digitalId, m_password, m_email, m_code, m_invite};
  bool registered = false;
  QString refusal;
  // registered turns true only in the success callback, and a refusal keeps its message for the
  // toast.
  auto request = RegisterApi::registerAccount(
      form, [&registered](const Register &) { registered = true; },
      [&refusal](const Register &, const QString &msg) { refusal = msg; });
  co_await request;
  if (self) {
    m_loading = false;
    emit changed();
  }
  if (!registered) {
    if (self) emit self->focusRequested();
    session->toast(refusal);
    co_return;
  }
  // The first sign-in uses the reserved digital ID as the account name, with the chosen password.
  const auto answer = co_await session->signIn(form.digitalId, form.password);
  if (answer.code != 200) {
    session->toast(answer.msg);
    co_return;
  }
  // finished closes this dialog before loginSuccInit runs, and the success dialog (variant 0)
  // opens after that.
  if (self) emit self->finished();
  co_await session->loginSuccInit(answer.data);
  session->openDialog(QStringLiteral("succeed"), {{QStringLiteral("variant"), 0}});
}

/*
 * Drives the email code dialog: sendCaptcha asks the service for a code and starts the countdown
 * on success, and codeEntered either checks the code for retrieval or binds the address. Each
 * request runs as a coroutine holding a guarded pointer to the controller. A callback that arrives
 * after the dialog is gone still shows its toast but touches no controller state.
 */
#include "ui/account/verify_controller.h"

#include <QPointer>

#include "api/user/email_api.h"
#include "ui/account/account_session.h"

VerifyController::VerifyController(QObject *parent) : QObject(parent) {
  m_timer.setInterval(1000);
  connect(&m_timer, &QTimer::timeout, this, &VerifyController::tick);
}

void VerifyController::setStepMs(int ms) {
  if (ms == m_timer.interval()) return;
  m_timer.setInterval(ms);
  emit changed();
}

void VerifyController::sendCaptcha() { sendCaptchaTask(); }

QCoro::Task<void> VerifyController::sendCaptchaTask() {
  QPointer<VerifyController> self(this);
  AccountSession *session = AccountSession::instance();
  auto request = EmailApi::getCaptcha(
      m_email, m_retrieve,
      [self, session] {
        if (self) self->startCountdownTimer();
        session->toast(tr("验证码已发送"));
      },
      [self, session](const QString &msg) {
        if (self) emit self->sendFailed();
        session->toast(msg);
      });
  co_await request;
}

// A resend while the countdown runs keeps the running countdown.
void VerifyController::startCountdownTimer() {
  if (m_timer.isActive()) return;
  m_timer.start();
}

void VerifyController::tick() {
  // m_seconds starts at 300; the first tick makes it 299 and the 300th makes it 0. The next tick
  // resets it to 300 and stops the timer, which hides the countdown again.
  if (m_seconds < 1) {
    m_seconds = kLength;
    m_timer.stop();
  } else {
    --m_seconds;
  }
  emit changed();
}

void VerifyController::codeEntered(const QString &code) {
  if (m_bind) {
    bindEmail(code);
  } else {
    verifyCaptcha(code);
  }
}

QCoro::Task<void> VerifyController::verifyCaptcha(QString code) {
  QPointer<VerifyController> self(this);
  AccountSession *session = AccountSession::instance();
  auto request = EmailApi::verifyEmail(
      m_email, code,
      [self, code] {
        if (self) emit self->verified(code);
      },
      [session](const QString &msg) { session->toast(msg); });
  co_await request;
}

QCoro::Task<void> VerifyController::bindEmail(QString code) {
  QPointer<VerifyController> self(this);
  AccountSession *session = AccountSession::instance();
  // The address is copied before any await, so the bind and the account update use the same value
  // even if the email property changes meanwhile.
  const QString email = m_email;
  bool bound = false;
  // Only a success callback is given, so the flag stays false unless it ran. The flag lives in the
  // coroutine frame, so the reference stays valid across the await.
  auto request = EmailApi::bindEmail(email, code, [&bound] { bound = true; });
  co_await request;
  // A refused code leaves the dialog as it is, so the user can type it again.
  if (!bound) co_return;
  auto update = session->updateAccount(email, std::nullopt);
  co_await update;
  // The header and panels show the address from the user record, so it is fetched again.
  co_await session->refreshUser();
  if (self) emit self->bound();
  session->openDialog(QStringLiteral("succeed"), {{QStringLiteral("variant"), 2}});
}

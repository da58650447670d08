#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QTimer>

// The code dialog: sends a code to the address, counts 300 seconds before the next one may be expected,
// and checks the six digits, either to reset a forgotten password (retrieval) or to bind the address to
// the signed-in account (bind).
class VerifyController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString email MEMBER m_email NOTIFY changed)
  Q_PROPERTY(bool retrieve MEMBER m_retrieve NOTIFY changed)
  Q_PROPERTY(bool bind MEMBER m_bind NOTIFY changed)
  // 300 while no countdown shows; counts 299 down to 0 after a code was sent.
  Q_PROPERTY(int seconds READ seconds NOTIFY changed)
  Q_PROPERTY(bool countdownVisible READ countdownVisible NOTIFY changed)
  Q_PROPERTY(int stepMs READ stepMs WRITE setStepMs NOTIFY changed)

 public:
  static constexpr int kLength = 300;

  explicit VerifyController(QObject *parent = nullptr);

  int seconds() const { return m_seconds; }
  bool countdownVisible() const { return m_seconds != kLength; }
  int stepMs() const { return m_timer.interval(); }
  void setStepMs(int ms);

  // sendCaptcha: asks for a code; "Resend code" runs it again.
  Q_INVOKABLE void sendCaptcha();
  // The code input is complete.
  Q_INVOKABLE void codeEntered(const QString &code);

  QCoro::Task<void> sendCaptchaTask();
  QCoro::Task<void> verifyCaptcha(QString code);
  QCoro::Task<void> bindEmail(QString code);

 signals:
  void changed();
  // The code could not be sent: the dialog closes and the previous step opens again.
  void sendFailed();
  // Retrieval: the code is right; the new password comes next.
  void verified(const QString &code);
  // Bind: the address is now the account's.
  void bound();

 private:
  void startCountdownTimer();
  void tick();

  QString m_email;
  bool m_retrieve = false;
  bool m_bind = false;
  int m_seconds = kLength;
  QTimer m_timer;
};

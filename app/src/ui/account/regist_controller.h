#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include "ui/account/code_countdown.h"

// The registration dialog: the digital ID reserved for the new account, the e-mail code with its resend
// countdown, the five fields and their rules, and registering followed by the first sign-in.
class RegistController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString digitalId READ digitalId NOTIFY changed)
  Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
  Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
  Q_PROPERTY(QString confirm READ confirm WRITE setConfirm NOTIFY changed)
  Q_PROPERTY(QString invite MEMBER m_invite NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(int emailError READ emailError NOTIFY changed)
  Q_PROPERTY(int codeError READ codeError NOTIFY changed)
  Q_PROPERTY(int passwordError READ passwordError NOTIFY changed)
  Q_PROPERTY(int confirmError READ confirmError NOTIFY changed)
  Q_PROPERTY(CodeCountdown *countdown READ countdown CONSTANT)
  // How long to wait before asking again for a digital ID the service did not give.
  Q_PROPERTY(int retryMs MEMBER m_retryMs NOTIFY changed)

 public:
  explicit RegistController(QObject *parent = nullptr);

  QString digitalId() const { return m_digitalId; }
  QString email() const { return m_email; }
  QString code() const { return m_code; }
  QString password() const { return m_password; }
  QString confirm() const { return m_confirm; }
  void setEmail(const QString &text);
  void setCode(const QString &text);
  void setPassword(const QString &text);
  void setConfirm(const QString &text);
  bool loading() const { return m_loading; }
  int emailError() const { return m_emailError; }
  int codeError() const { return m_codeError; }
  int passwordError() const { return m_passwordError; }
  int confirmError() const { return m_confirmError; }
  CodeCountdown *countdown() { return &m_countdown; }

  // Reserves a digital ID for this registration.
  Q_INVOKABLE void open();
  // The code button: checks the e-mail, asks for a code, starts the countdown once it is sent.
  Q_INVOKABLE void sendCode();
  // handleRegist; ignored while one runs.
  Q_INVOKABLE void submit();

  QCoro::Task<void> requestDigitalId();
  QCoro::Task<void> sendCodeTask();
  QCoro::Task<void> handleRegist();

 signals:
  void changed();
  // Registered and signed in: the dialog closes and the success dialog follows.
  void finished();
  // The service refused the registration: the dialog takes the focus back.
  void focusRequested();

 private:
  bool validateAll();

  QString m_digitalId;
  QString m_email, m_code, m_password, m_confirm, m_invite;
  bool m_loading = false;
  int m_emailError = 0, m_codeError = 0, m_passwordError = 0, m_confirmError = 0;
  int m_retryMs = 2000;
  CodeCountdown m_countdown;
};

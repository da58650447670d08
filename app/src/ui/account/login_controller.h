#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The sign-in dialog: the two fields and their rules, "remember password", the sign-in itself and what it
// does to the saved accounts.
class LoginController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString account READ account WRITE setAccount NOTIFY changed)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
  Q_PROPERTY(bool remember MEMBER m_remember NOTIFY changed)
  // Opened from the account switcher's "add account": the fields start empty.
  Q_PROPERTY(bool addAccount MEMBER m_addAccount NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(int accountError READ accountError NOTIFY changed)
  Q_PROPERTY(int passwordError READ passwordError NOTIFY changed)
  Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)

 public:
  explicit LoginController(QObject *parent = nullptr) : QObject(parent) {}

  QString account() const { return m_account; }
  QString password() const { return m_password; }
  void setAccount(const QString &text);
  void setPassword(const QString &text);
  bool loading() const { return m_loading; }
  int accountError() const { return m_accountError; }
  int passwordError() const { return m_passwordError; }
  bool canSubmit() const { return !m_account.isEmpty() && !m_password.isEmpty(); }

  // Fills the fields from the first saved account (unless adding an account).
  Q_INVOKABLE void open();
  // handleLogin; ignored while a sign-in runs.
  Q_INVOKABLE void submit();

  QCoro::Task<void> load();
  QCoro::Task<void> handleLogin();

 signals:
  void changed();
  // The sign-in succeeded: the dialog closes.
  void finished();

 private:
  QCoro::Task<void> rememberAccount(QString typed, QString password, bool remember);

  QString m_account;
  QString m_password;
  bool m_remember = true;
  bool m_addAccount = false;
  bool m_loading = false;
  int m_accountError = 0;
  int m_passwordError = 0;
};

/*
 * Holds the forgotten-password form. email and code come from the earlier steps as plain MEMBER
 * properties, and the two setters re-run the password rule on each edit. updatePwd compares the
 * two entries and sends the reset. It then updates the saved account and the stored password for
 * that address before opening the success dialog.
 */
#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The last step of a forgotten password: the new password twice, sent with the verified code.
class RetrievePwdController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString email MEMBER m_email NOTIFY changed)
  Q_PROPERTY(QString code MEMBER m_code NOTIFY changed)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
  Q_PROPERTY(QString confirm READ confirm WRITE setConfirm NOTIFY changed)
  Q_PROPERTY(int passwordError READ passwordError NOTIFY changed)
  Q_PROPERTY(int confirmError READ confirmError NOTIFY changed)
  Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)

 public:
  explicit RetrievePwdController(QObject *parent = nullptr) : QObject(parent) {}

  QString password() const { return m_password; }
  QString confirm() const { return m_confirm; }
  void setPassword(const QString &text);
  void setConfirm(const QString &text);
  int passwordError() const { return m_passwordError; }
  int confirmError() const { return m_confirmError; }
  // True as soon as either field holds text, and the match itself is checked in updatePwd.
  bool canSubmit() const { return !m_password.isEmpty() || !m_confirm.isEmpty(); }

  // updatePwd.
  Q_INVOKABLE void submit();
  QCoro::Task<void> updatePwd();

 signals:
  void changed();
  // The password was reset: the dialog closes.
  void finished();

 private:
  QString m_email, m_code, m_password, m_confirm;
  int m_passwordError = 0, m_confirmError = 0;
};

/*
 * Holds the three password fields of the change-password form for QML, with an integer error per
 * field and whether the form may be submitted. QML writes the fields through the property setters
 * and reads everything back. One changed signal notifies every property, so any change
 * re-evaluates all bindings. submit is the QML entry point and handleFinish the coroutine paired
 * with it; blurRequested and finished tell the view to drop focus and close.
 */
#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QString>

// Changing the signed-in account's password: the old one, the new one twice.
class UpdatePwdController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString oldPassword READ oldPassword WRITE setOldPassword NOTIFY changed)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
  Q_PROPERTY(QString confirm READ confirm WRITE setConfirm NOTIFY changed)
  Q_PROPERTY(int oldPasswordError READ oldPasswordError NOTIFY changed)
  Q_PROPERTY(int passwordError READ passwordError NOTIFY changed)
  Q_PROPERTY(int confirmError READ confirmError NOTIFY changed)
  Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)

 public:
  explicit UpdatePwdController(QObject *parent = nullptr) : QObject(parent) {}

  QString oldPassword() const { return m_old; }
  QString password() const { return m_password; }
  QString confirm() const { return m_confirm; }
  void setOldPassword(const QString &text);
  void setPassword(const QString &text);
  void setConfirm(const QString &text);
  int oldPasswordError() const { return m_oldError; }
  int passwordError() const { return m_passwordError; }
  int confirmError() const { return m_confirmError; }
  // Only emptiness is checked here, so a non-zero error on a field does not by itself turn
  // canSubmit off.
  bool canSubmit() const { return !m_old.isEmpty() && !m_password.isEmpty() && !m_confirm.isEmpty(); }

  // handleFinish.
  Q_INVOKABLE void submit();
  QCoro::Task<void> handleFinish();

 signals:
  void changed();
  // The request goes out: the fields give up the keyboard focus.
  void blurRequested();
  // The password was changed: the dialog closes.
  void finished();

 private:
  QString m_old, m_password, m_confirm;
  int m_oldError = 0, m_passwordError = 0, m_confirmError = 0;
};

#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The first step of proving an address (forgotten password, new e-mail): one e-mail field with its rule;
// a valid address moves on to the code.
class EmailStepController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
  Q_PROPERTY(int emailError READ emailError NOTIFY changed)

 public:
  explicit EmailStepController(QObject *parent = nullptr) : QObject(parent) {}

  QString email() const { return m_email; }
  void setEmail(const QString &text);
  int emailError() const { return m_emailError; }

  // sendEmail: shows the rule's message, and moves on with a valid address.
  Q_INVOKABLE bool submit();

 signals:
  void changed();
  void proceed(const QString &email);

 private:
  QString m_email;
  int m_emailError = 0;
};

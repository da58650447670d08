#pragma once

#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

// The real brevane-service on a free loopback port with a temporary data folder, for the account tests:
// starts it, points the client at it, reads e-mail codes and the request log through its admin command,
// and makes accounts ready to sign in with.
class LocalService : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString base READ base CONSTANT)

 public:
  explicit LocalService(QObject *parent = nullptr);
  ~LocalService() override;

  // Starts the service and makes it the client's active address. False (with *error) when it cannot.
  bool start(QString *error);
  QString base() const { return m_base; }

  // The newest code the service mailed to `email` ("" when none).
  Q_INVOKABLE QString latestCode(const QString &email) const;
  // "METHOD path" of every request the service answered so far, oldest first.
  Q_INVOKABLE QStringList requests() const;
  // How many requests to `path` the service answered so far.
  Q_INVOKABLE int requestCount(const QString &method, const QString &path) const;
  // Registers an account through the service API (digital ID, code, registration); returns its record as
  // {"digitalId", "email", "password"}.
  Q_INVOKABLE QVariantMap createAccount(const QString &email, const QString &password);
  // Membership level (0..3) of an account for `days`; the plans on sale (a JSON array); an order paid.
  Q_INVOKABLE bool setMembership(const QString &digitalId, int level, int days = 30) const;
  Q_INVOKABLE bool setPlans(const QString &plansJson) const;
  Q_INVOKABLE bool markPaid(const QString &orderNo) const;
  // A fresh address for this run.
  Q_INVOKABLE QString uniqueEmail(const QString &prefix);

 private:
  QString admin(const QStringList &args, int *exitCode = nullptr) const;

  QTemporaryDir m_dir;
  QProcess m_process;
  QString m_base;
  int m_emails = 0;
};

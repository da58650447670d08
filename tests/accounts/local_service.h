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
  // Answers ticket `ticketId` as support with `text` and the local picture files `pictures` (uploaded through
  // the API first, so the signed-in client's token is needed for those); the ticket gets its unread mark.
  // False when there is no such ticket or a picture was refused.
  Q_INVOKABLE bool answerTicket(int ticketId, const QString &text, const QStringList &pictures = {});
  // Publishes release `versionId` named `versionNo`; `forced` makes the update required. `notes` are the
  // release notes in both languages ("" keeps the service's default notes).
  Q_INVOKABLE bool publishRelease(int versionId, const QString &versionNo, bool forced,
                                  const QString &notes = QString());
  // A fresh address for this run.
  Q_INVOKABLE QString uniqueEmail(const QString &prefix);

 private:
  QString admin(const QStringList &args, int *exitCode = nullptr) const;

  QTemporaryDir m_dir;
  QProcess m_process;
  QString m_base;
  int m_emails = 0;
};

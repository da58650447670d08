#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

// The real brevane-service on a free loopback port with a temporary data folder, and its admin command
// line: e-mail codes, the request log, queued events. It ends with the test (BREVANE_EXIT_WITH_PARENT, set
// by run_isolated.sh). QML tests reach it as a context property.
class LocalService : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString base READ base CONSTANT)

 public:
  explicit LocalService(QObject *parent = nullptr);
  ~LocalService() override;

  // The program: $BREVANE_SERVICE, else brevane-service in $BREVANE_BUILD_DIR.
  // The service's environment: the test's own, without the slow allocation-stack unwinding of a sanitized
  // screen test.
  static QProcessEnvironment serviceEnvironment();
  static QString binary();

  // A fixed loopback port for the next start() (0, the default, picks a free one).
  void setPort(int port) { m_port = port; }
  // The service's data folder (what admin commands are run on; its database holds tokens), a temporary folder
  // removed with the fixture.
  QString dataPath() const { return m_data.path(); }

  // Starts the service and makes it the client's active address. False (with *error) when it cannot.
  bool start(QString *error = nullptr);
  // Stops the service and its node servers (a service that is down); the data folder stays.
  void stop();
  // The service's process id while it runs (0 otherwise): its node servers are its children.
  qint64 processId() const { return m_process.processId(); }
  // The address to answer on, before start(): a free loopback port unless set (a program built with the
  // default deployment settings needs the demo's 127.0.0.1:18080).
  void setListen(const QString &hostPort) { m_listen = hostPort; }
  QString base() const { return m_base; }
  // What the service wrote on its console so far.
  QByteArray console();

  // Runs `brevane-service admin <args>` on this service's data; gives its standard output.
  Q_INVOKABLE QString admin(const QStringList &args) const;
  // Runs one admin command; gives its exit code.
  Q_INVOKABLE int adminCommand(const QStringList &args) const {
    int rc = -1;
    runAdmin(args, &rc);
    return rc;
  }
  // Membership level (0..3) of an account for `days`; the plans on sale (a JSON array); an order paid.
  Q_INVOKABLE bool setMembership(const QString &digitalId, int level, int days = 30) const {
    return adminCommand({QStringLiteral("set-membership"), digitalId, QString::number(level),
                         QString::number(days)}) == 0;
  }
  Q_INVOKABLE bool setPlans(const QString &plansJson) const {
    return adminCommand({QStringLiteral("set-plans"), plansJson}) == 0;
  }
  Q_INVOKABLE bool markPaid(const QString &orderNo) const {
    return adminCommand({QStringLiteral("mark-paid"), orderNo}) == 0;
  }
  // Answers ticket `ticketId` as support with `text` and the local picture files `pictures` (uploaded through
  // the API first, so the signed-in client's token is needed for those); the ticket gets its unread mark.
  // False when there is no such ticket or a picture was refused.
  Q_INVOKABLE bool answerTicket(int ticketId, const QString &text, const QStringList &pictures = {});
  // Publishes release `versionId` named `versionNo`; `forced` makes the update required. `notes` are the
  // release notes in both languages ("" keeps the service's default notes).
  Q_INVOKABLE bool publishRelease(int versionId, const QString &versionNo, bool forced,
                                  const QString &notes = QString());
  // The newest code the service mailed to `email` ("" when none).
  Q_INVOKABLE QString latestCode(const QString &email) const;
  // "METHOD path" of every request the service answered so far, oldest first.
  Q_INVOKABLE QStringList requests() const;
  // How many requests to `path` the service answered so far.
  Q_INVOKABLE int requestCount(const QString &method, const QString &path) const;
  // Paths of the latest `count` requests, oldest first.
  QStringList requestPaths(int count = 500) const;

  // A fresh address for this service.
  Q_INVOKABLE QString uniqueEmail(const QString &prefix);
  // Registers an account through the service API (digital ID, code, registration; the client must point at
  // this service); returns its record as {"digitalId", "email", "password"}.
  Q_INVOKABLE QVariantMap createAccount(const QString &email, const QString &password);
  // Registers an account as createAccount() does and signs it in; gives the token, "" when a step failed.
  QString signUp(const QString &emailPrefix, const QString &password, QString *digitalId);

 private:
  QString runAdmin(const QStringList &args, int *exitCode) const;
  // Each row of the request log split into its columns (time, method, path, status, code, ms).
  QList<QStringList> requestRows(int count) const;
  bool registerAccount(const QString &email, const QString &password, QString *digitalId);

  QTemporaryDir m_data;
  QProcess m_process;
  QString m_listen = QStringLiteral("127.0.0.1:0");
  QString m_base;
  QByteArray m_console;
  int m_emails = 0;
  int m_port = 0;
};

#pragma once

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <qcoro/qcorotask.h>

#include "api/http.h"

// The real local service on a free loopback port with a temporary data folder, and its admin command line.
class LocalService {
 public:
  // Reserves a digital ID, registers it with a code read from the outbox and signs in through the client's
  // transport (the client must already point at this service). Gives the token, "" when any step failed.
  QString signUp(const QString &emailPrefix, const QString &password, QString *digitalId) const {
    const auto uuid = QCoro::waitFor(Http::get(QStringLiteral("/api/uuid"), &asIs));
    *digitalId = uuid.data.value("digital_id").toString();
    const QString email = QStringLiteral("%1-%2@example.org").arg(emailPrefix, *digitalId);
    HttpOptions<QVariantMap> codeOptions;
    codeOptions.queryParams.append({QStringLiteral("email"), email});
    QCoro::waitFor(Http::get(QStringLiteral("/api/email/code"), &asIs, codeOptions));
    const QString code = QRegularExpression(QStringLiteral("[0-9]{6}"))
                             .match(admin({QStringLiteral("latest-code"), email}))
                             .captured(0);
    HttpOptions<QVariantMap> reg;
    reg.body = QVariantMap{{"digital_id", *digitalId}, {"password", password}, {"email", email}, {"code", code}};
    const auto registered = QCoro::waitFor(Http::post(QStringLiteral("/api/register"), &asIs, reg));
    if (!registered.ok()) {
      qWarning() << "registration refused:" << registered.code << registered.msg << "id" << *digitalId
                 << "code found" << !code.isEmpty();
      return {};
    }
    HttpOptions<QVariantMap> login;
    login.body = QVariantMap{{"account", *digitalId}, {"password", password}};
    return QCoro::waitFor(Http::post(QStringLiteral("/api/login"), &asIs, login)).data.value("token").toString();
  }

  static QString binary() {
    return QDir(qEnvironmentVariable("BREVANE_BUILD_DIR")).filePath(QStringLiteral("brevane-service"));
  }

  bool start() {
    if (!QFile::exists(binary()) || !m_data.isValid()) return false;
    m_process.setProgram(binary());
    // Tests sign up and sign in from one address far more often than a person would: the per-caller
    // limits are raised (the per-account one stays).
    m_process.setArguments({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                            QStringLiteral("--node-port-base"), QStringLiteral("0"), QStringLiteral("--data"),
                            m_data.path(), QStringLiteral("--caller-codes"), QStringLiteral("1000"),
                            QStringLiteral("--caller-failures"), QStringLiteral("1000")});
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start();
    if (!m_process.waitForStarted(5000)) return false;
    static const QRegularExpression listening(QStringLiteral("listening on (http://127\\.0\\.0\\.1:[0-9]+)"));
    QByteArray seen;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000) {
      m_process.waitForReadyRead(200);
      seen += m_process.readAll();
      const auto m = listening.match(QString::fromUtf8(seen));
      if (m.hasMatch()) {
        m_base = m.captured(1);
        // Keep reading its console so the pipe never fills.
        QObject::connect(&m_process, &QProcess::readyRead, &m_process,
                         [this] { m_console += m_process.readAll(); });
        return true;
      }
    }
    return false;
  }

  ~LocalService() {
    if (m_process.state() != QProcess::NotRunning) {
      m_process.terminate();
      if (!m_process.waitForFinished(5000)) m_process.kill();
    }
  }

  QString base() const { return m_base; }
  // What the service wrote on its console since it started listening.
  QByteArray console() { return m_console + m_process.readAll(); }

  QString admin(const QStringList &args) const {
    QProcess p;
    p.start(binary(), QStringList{QStringLiteral("admin"), QStringLiteral("--data"), m_data.path()} + args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  // Paths of the requests the service received, oldest first.
  QStringList requestPaths(int count = 500) const {
    QStringList paths;
    static const QRegularExpression path(QStringLiteral("\\s(GET|POST|PUT|DELETE)\\s+(/\\S*)"));
    for (const QString &line :
         admin({QStringLiteral("requests"), QString::number(count)}).split(QLatin1Char('\n'))) {
      const auto m = path.match(line);
      if (m.hasMatch()) paths << m.captured(2).section(QLatin1Char('?'), 0, 0);
    }
    return paths;
  }

 private:
  static QVariantMap asIs(const QVariantMap &m) { return m; }

  QTemporaryDir m_data;
  QProcess m_process;
  QString m_base;
  QByteArray m_console;
};

/*
 * Runs the service program as a child process with a temporary data folder, on a loopback port the
 * system chooses, and learns its address from the "listening on" line it prints. Every other
 * helper runs the same program again in admin mode against that same data folder, one process per
 * call, and reads its standard output. answerTicket first uploads pictures through the client's
 * own Http layer, so it needs a signed-in client, then passes the returned addresses to admin. The
 * destructor stops the child process if it is still running.
 */
#include "local_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <qcoro/qcorotask.h>

#include "api/api_state.h"
#include "api/http.h"

namespace {
QString serviceProgram() {
  // BREVANE_SERVICE takes precedence. Otherwise the program is looked up in BREVANE_BUILD_DIR;
  // with neither set, the path is "/brevane-service".
  const QByteArray fromEnv = qgetenv("BREVANE_SERVICE");
  if (!fromEnv.isEmpty()) return QString::fromLocal8Bit(fromEnv);
  return QString::fromLocal8Bit(qgetenv("BREVANE_BUILD_DIR")) + QStringLiteral("/brevane-service");
}
// Returns its map unchanged; it is handed to the Http calls below.
QVariantMap identity(const QVariantMap &m) { return m; }
}  // namespace

LocalService::LocalService(QObject *parent) : QObject(parent) {}

LocalService::~LocalService() {
  if (m_process.state() != QProcess::NotRunning) {
    // A polite stop first; it is killed only if it has not exited within 5 seconds.
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) m_process.kill();
  }
}

bool LocalService::start(QString *error) {
  m_process.setProgram(serviceProgram());
  // Port 0 lets the system pick a free port, so runs running side by side do not collide.
  m_process.setArguments({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--data"),
                          m_dir.path(), QStringLiteral("--node-port-base"), QStringLiteral("0")});
  // Separate channels keep standard output clean for the ready line, and keep standard error for
  // the failure message.
  m_process.setProcessChannelMode(QProcess::SeparateChannels);
  m_process.start();
  if (!m_process.waitForStarted(5000)) {
    *error = QStringLiteral("cannot start ") + m_process.program();
    return false;
  }
  static const QRegularExpression ready(QStringLiteral("listening on (http://\\S+)"));
  QByteArray out;
  QElapsedTimer clock;
  clock.start();
  // Polls for up to 15 seconds in 200 ms waits, adding to the output seen so far, since the line
  // may arrive in pieces. It stops early if the process has exited.
  while (clock.elapsed() < 15000) {
    m_process.waitForReadyRead(200);
    out += m_process.readAllStandardOutput();
    const auto match = ready.match(QString::fromUtf8(out));
    if (match.hasMatch()) {
      m_base = match.captured(1);
      ApiState::setActiveApi(m_base);
      return true;
    }
    if (m_process.state() == QProcess::NotRunning) break;
  }
  *error = QStringLiteral("the service did not start: ") + QString::fromUtf8(m_process.readAllStandardError());
  return false;
}

QString LocalService::admin(const QStringList &args, int *exitCode) const {
  QProcess p;
  p.start(serviceProgram(), QStringList{QStringLiteral("admin"), QStringLiteral("--data"), m_dir.path()} + args);
  // Waits at most 15 seconds; the exit code and output are read regardless.
  p.waitForFinished(15000);
  if (exitCode) *exitCode = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString LocalService::latestCode(const QString &email) const {
  int rc = 0;
  const QString code = admin({QStringLiteral("latest-code"), email}, &rc);
  // A non-zero exit gives empty text rather than the admin command's output.
  return rc == 0 ? code : QString();
}

QStringList LocalService::requests() const {
  QStringList out;
  const QString text = admin({QStringLiteral("requests"), QStringLiteral("100000")});
  for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
    const QStringList cols = line.split(u'\t');
    // The output is tab-separated, with method and path in columns 1 and 2. Lines with fewer than
    // three columns are skipped.
    if (cols.size() >= 3) out << cols[1] + u' ' + cols[2];
  }
  return out;
}

int LocalService::requestCount(const QString &method, const QString &path) const {
  // Counts exact "METHOD path" strings.
  return requests().count(method + u' ' + path);
}

bool LocalService::answerTicket(int ticketId, const QString &text, const QStringList &pictures) {
  QStringList args{QStringLiteral("answer-ticket"), QString::number(ticketId), text};
  for (const QString &path : pictures) {
    QFile file(path);
    // Returns false before the admin command runs if any picture cannot be read or is refused.
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    const QString name = path.section(u'/', -1);
    const auto stored = QCoro::waitFor(
        Http::postFile(QStringLiteral("/api/upload"), &identity, bytes, name));
    const QStringList urls = stored.data.value(QStringLiteral("urls")).toStringList();
    if (stored.code != 200 || urls.isEmpty()) return false;
    args << QStringLiteral("--attach") << urls.first();
  }
  int rc = 0;
  admin(args, &rc);
  return rc == 0;
}

bool LocalService::publishRelease(int versionId, const QString &versionNo, bool forced, const QString &notes) {
  QStringList args{QStringLiteral("publish-release"), QString::number(versionId), versionNo,
                   forced ? QStringLiteral("forced") : QStringLiteral("optional")};
  // Notes are passed only when non-empty, so the admin command falls back to its own default.
  if (!notes.isEmpty()) args << notes;
  int rc = 0;
  admin(args, &rc);
  return rc == 0;
}

QString LocalService::uniqueEmail(const QString &prefix) {
  return QStringLiteral("%1%2@example.com").arg(prefix).arg(++m_emails);
}

QVariantMap LocalService::createAccount(const QString &email, const QString &password) {
  const auto uuid = QCoro::waitFor(Http::get(QStringLiteral("/api/uuid"), &identity));
  const QString digitalId = uuid.data.value(QStringLiteral("digital_id")).toString();
  // The code must be requested before latestCode can read it from the service.
  QCoro::waitFor(Http::get(QStringLiteral("/api/email/code"), &identity,
                           {.queryParams = {{QStringLiteral("email"), email},
                                            {QStringLiteral("is_retrieve_password"), QStringLiteral("false")}}}));
  const QVariantMap body{{QStringLiteral("digital_id"), digitalId}, {QStringLiteral("password"), password},
                         {QStringLiteral("email"), email},          {QStringLiteral("code"), latestCode(email)},
                         {QStringLiteral("share_digital_id"), QString()}};
  const auto reg = QCoro::waitFor(Http::post(QStringLiteral("/api/register"), &identity, {.body = body}));
  // A failed registration only warns; the record is returned anyway.
  if (reg.code != 200) qWarning("registration of a test account failed: %s", qPrintable(reg.msg));
  return {{QStringLiteral("digitalId"), digitalId}, {QStringLiteral("email"), email},
          {QStringLiteral("password"), password}};
}

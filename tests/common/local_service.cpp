/*
 * Runs brevane-service as a child process for tests and drives it in two ways. Through the
 * client's Http layer it registers accounts, signs in and uploads files; this works only after
 * start() has made the service's address the active API. Through separate `admin` runs on the same
 * data folder it reads mailed codes and the request log and sets memberships, plans, payments,
 * ticket answers and releases. Console output is collected into m_console, first while start()
 * waits for the listening line and afterwards from readyRead. The destructor stops the process.
 */
#include "local_service.h"

#include <qcoro/qcorotask.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include "api/api_state.h"
#include "api/http.h"

namespace {
// Converter that hands the answer's data map back unchanged, so helpers read fields by their
// service keys.
QVariantMap asIs(const QVariantMap &m) { return m; }
}  // namespace

LocalService::LocalService(QObject *parent) : QObject(parent) {}

LocalService::~LocalService() { stop(); }

// Asks the process to end, waits up to 5 s, and only then kills it; does nothing when it is not
// running.
void LocalService::stop() {
  if (m_process.state() != QProcess::NotRunning) {
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) m_process.kill();
  }
}

QString LocalService::binary() {
  const QString fromEnv = qEnvironmentVariable("BREVANE_SERVICE");
  if (!fromEnv.isEmpty()) return fromEnv;
  return QDir(qEnvironmentVariable("BREVANE_BUILD_DIR")).filePath(QStringLiteral("brevane-service"));
}

// The screen tests of a sanitized build record whole allocation stacks (the slow unwinder, see
// tests/CMakeLists.txt); the service needs none of that and would answer too slowly with it.
QProcessEnvironment LocalService::serviceEnvironment() {
  // Only fast_unwind_on_malloc=0 is rewritten to =1; other sanitizer options pass through, and an
  // unset ASAN_OPTIONS stays unset.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  QString options = env.value(QStringLiteral("ASAN_OPTIONS"));
  if (!options.isEmpty()) {
    options.replace(QStringLiteral("fast_unwind_on_malloc=0"), QStringLiteral("fast_unwind_on_malloc=1"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), options);
  }
  return env;
}

bool LocalService::start(QString *error) {
  const auto fail = [error](const QString &why) {
    if (error) *error = why;
    return false;
  };
  // Both checks fail before any process is started, leaving *error set and m_base empty.
  if (!QFile::exists(binary())) return fail(QStringLiteral("no service program at ") + binary());
  if (!m_data.isValid()) return fail(QStringLiteral("no temporary data folder"));
  m_process.setProgram(binary());
  // A chosen port (setPort) wins over a chosen address (setListen); by default any free loopback port.
  const QString listen = m_port ? QStringLiteral("127.0.0.1:%1").arg(m_port) : m_listen;
  m_process.setArguments({QStringLiteral("--listen"), listen, QStringLiteral("--node-port-base"),
                          QStringLiteral("0"), QStringLiteral("--data"), m_data.path(),
                          // Tests sign up and sign in from one address far more often than a person
                          // would: the per-caller limits are raised (the per-account one stays).
                          QStringLiteral("--caller-codes"), QStringLiteral("1000"),
                          QStringLiteral("--caller-failures"), QStringLiteral("1000")});
  m_process.setProcessChannelMode(QProcess::MergedChannels);
  m_process.setProcessEnvironment(serviceEnvironment());
  m_process.start();
  if (!m_process.waitForStarted(5000)) return fail(QStringLiteral("cannot start ") + binary());
  static const QRegularExpression listening(QStringLiteral("listening on (http://127\\.0\\.0\\.1:[0-9]+)"));
  QElapsedTimer clock;
  clock.start();
  // Polls for up to 15 s in reads of at most 200 ms and matches against the whole console gathered
  // so far, so a listening line split across two reads still matches.
  while (clock.elapsed() < 15000) {
    m_process.waitForReadyRead(200);
    m_console += m_process.readAll();
    const auto m = listening.match(QString::fromUtf8(m_console));
    if (m.hasMatch()) {
      m_base = m.captured(1);
      // Keep reading its console so the pipe never fills.
      connect(&m_process, &QProcess::readyRead, this, [this] { m_console += m_process.readAll(); });
      ApiState::setActiveApi(m_base);
      return true;
    }
    // A service that exits early ends the wait at once; the failure message then carries its
    // console.
    if (m_process.state() == QProcess::NotRunning) break;
  }
  return fail(QStringLiteral("the service did not start: ") + QString::fromUtf8(m_console));
}

// Appends any output not yet read, so the result is the complete console up to now.
QByteArray LocalService::console() { return m_console += m_process.readAll(); }

// Blocks for up to 15 s on a separate process using the service's data folder; a crash reports
// exit code -1, and only standard output is returned, trimmed.
QString LocalService::runAdmin(const QStringList &args, int *exitCode) const {
  QProcess p;
  p.setProcessEnvironment(serviceEnvironment());
  p.start(binary(), QStringList{QStringLiteral("admin"), QStringLiteral("--data"), m_data.path()} + args);
  p.waitForFinished(15000);
  if (exitCode) *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString LocalService::admin(const QStringList &args) const { return runAdmin(args, nullptr); }

QString LocalService::latestCode(const QString &email) const {
  int rc = 0;
  const QString code = runAdmin({QStringLiteral("latest-code"), email}, &rc);
  // Any non-zero exit gives "", whatever the command printed.
  return rc == 0 ? code : QString();
}

// Rows are tab-separated; lines with fewer than three columns are skipped, so the method and path
// columns always exist for callers.
QList<QStringList> LocalService::requestRows(int count) const {
  QList<QStringList> rows;
  for (const QString &line :
       admin({QStringLiteral("requests"), QString::number(count)}).split(u'\n', Qt::SkipEmptyParts)) {
    const QStringList cols = line.split(u'\t');
    if (cols.size() >= 3) rows << cols;
  }
  return rows;
}

QStringList LocalService::requests() const {
  QStringList out;
  // The count 100000 asks for the whole log; each entry joins method and path, e.g. "GET
  // /api/uuid".
  for (const QStringList &cols : requestRows(100000)) out << cols[1] + u' ' + cols[2];
  return out;
}

int LocalService::requestCount(const QString &method, const QString &path) const {
  // Matches the whole entry, so a path with a query string counts only when the query matches too.
  return requests().count(method + u' ' + path);
}

QStringList LocalService::requestPaths(int count) const {
  QStringList out;
  // Keeps the part before '?': "/api/x?a=1" gives "/api/x".
  for (const QStringList &cols : requestRows(count)) out << cols[2].section(u'?', 0, 0);
  return out;
}

QString LocalService::uniqueEmail(const QString &prefix) {
  return QStringLiteral("%1%2@example.com").arg(prefix).arg(++m_emails);
}

bool LocalService::registerAccount(const QString &email, const QString &password, QString *digitalId) {
  // The steps run in order: the uuid call supplies the digital ID, the code request makes the
  // service mail a code, the admin log gives that code, and register uses all three.
  const auto uuid = QCoro::waitFor(Http::get(QStringLiteral("/api/uuid"), &asIs));
  *digitalId = uuid.data.value(QStringLiteral("digital_id")).toString();
  QCoro::waitFor(
      Http::get(QStringLiteral("/api/email/code"), &asIs,
                {.queryParams = {{QStringLiteral("email"), email},
                                 {QStringLiteral("is_retrieve_password"), QStringLiteral("false")}}}));
  const QString code = latestCode(email);
  const QVariantMap body{{QStringLiteral("digital_id"), *digitalId},
                         {QStringLiteral("password"), password},
                         {QStringLiteral("email"), email},
                         {QStringLiteral("code"), code},
                         {QStringLiteral("share_digital_id"), QString()}};
  const auto registered = QCoro::waitFor(Http::post(QStringLiteral("/api/register"), &asIs, {.body = body}));
  if (registered.code != 200) {
    qWarning() << "registration of a test account failed:" << registered.code << registered.msg << "id"
               << *digitalId << "code found" << !code.isEmpty();
    return false;
  }
  return true;
}

QVariantMap LocalService::createAccount(const QString &email, const QString &password) {
  QString digitalId;
  registerAccount(email, password, &digitalId);
  return {{QStringLiteral("digitalId"), digitalId},
          {QStringLiteral("email"), email},
          {QStringLiteral("password"), password}};
}

// Signs in with the digital ID as the account; when registration fails no login is sent.
QString LocalService::signUp(const QString &emailPrefix, const QString &password, QString *digitalId) {
  if (!registerAccount(uniqueEmail(emailPrefix), password, digitalId)) return {};
  const auto login =
      QCoro::waitFor(Http::post(QStringLiteral("/api/login"), &asIs,
                                {.body = QVariantMap{{QStringLiteral("account"), *digitalId},
                                                     {QStringLiteral("password"), password}}}));
  return login.data.value(QStringLiteral("token")).toString();
}

// Each picture is uploaded before the admin command runs; an unreadable file or a refused upload
// returns false before the ticket is answered, and only the first URL of each upload is attached.
bool LocalService::answerTicket(int ticketId, const QString &text, const QStringList &pictures) {
  QStringList args{QStringLiteral("answer-ticket"), QString::number(ticketId), text};
  for (const QString &path : pictures) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    // The upload is named by the last path segment, e.g. "/tmp/a/shot.png" gives "shot.png".
    const QString name = path.section(u'/', -1);
    const auto stored = QCoro::waitFor(Http::postFile(QStringLiteral("/api/upload"), &asIs, bytes, name));
    const QStringList urls = stored.data.value(QStringLiteral("urls")).toStringList();
    if (stored.code != 200 || urls.isEmpty()) return false;
    args << QStringLiteral("--attach") << urls.first();
  }
  return adminCommand(args) == 0;
}

bool LocalService::publishRelease(int versionId, const QString &versionNo, bool forced,
                                  const QString &notes) {
  QStringList args{QStringLiteral("publish-release"), QString::number(versionId), versionNo,
                   forced ? QStringLiteral("forced") : QStringLiteral("optional")};
  // Empty notes add no argument at all, rather than an empty one.
  if (!notes.isEmpty()) args << notes;
  return adminCommand(args) == 0;
}

#include "tunvex/proc.h"

#include <deployment.h>

#include <qcoro/qcorotimer.h>
#include <unistd.h>

#include <algorithm>

#include <QCoroProcess>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

#include "platform/log.h"
#include "platform/method_channel.h"
#include "tunvex/config.h"
#include "tunvex/system_wide_mode.h"

namespace {
constexpr int kDirectoryLifetimeMs = 10000;
// Neither killall nor "clear" should take long; a hung one must not hold the connection up for ever.
constexpr int kWaitMs = Proc::kDefaultLimitMs;
// fork and exec only: a program that cannot be run says so at once.
constexpr int kStartMs = 5000;
// How long a stop waits for the engines it signalled to end.
constexpr int kEngineExitWaitMs = 5000;

void writeRecord(const QStringList &directories) {
  const QString path = Proc::configRecordPath();
  if (directories.isEmpty()) {
    QFile::remove(path);
    return;
  }
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(directories.join(QLatin1Char('\n')).toUtf8() + '\n');
  file.commit();
}

void forgetConfigDirectory(const QString &directory) {
  QStringList all = Proc::rememberedConfigDirectories();
  if (all.removeAll(directory) > 0) writeRecord(all);
}

// Only a folder the configuration writer could have made: directly in the temporary folder, six letters
// or digits, a real folder (not a link). The record is a plain file; nothing else it names is touched.
bool isOurConfigDirectory(const QString &directory) {
  static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9]{6}$"));
  const QFileInfo info(directory);
  if (!info.isAbsolute() || info.isSymLink() || !info.isDir()) return false;
  if (!name.match(info.fileName()).hasMatch()) return false;
  return QFileInfo(info.absolutePath()).canonicalFilePath() ==
         QFileInfo(QDir::tempPath()).canonicalFilePath();
}

// Engines of this user that are still running (the kernel keeps the first 15 bytes of a process name).
bool enginesRunning() {
  const QByteArray name = Proc::processName().toUtf8().left(15);
  const uint uid = ::getuid();
  const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString &pid : pids) {
    if (pid.isEmpty() || !pid.at(0).isDigit()) continue;
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name) continue;
    if (QFileInfo(QStringLiteral("/proc/") + pid).ownerId() == uid) return true;
  }
  return false;
}

QString &executableRef() {
  static QString path = QString::fromUtf8("embedded_service");
  return path;
}

// Runs a program to completion, for at most `limitMs`; returns an error text when it could not be run.
QCoro::Task<QString> runToEnd(QString program, QStringList arguments, int limitMs) {
  auto process = std::make_unique<QProcess>();
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  // Not the awaitable start: it waits for the started signal only, so a program that does not exist would
  // hold the caller for its whole 30-second default. The blocking wait returns as soon as exec succeeded
  // or failed.
  process->start(program, arguments);
  if (!process->waitForStarted(kStartMs)) co_return process->errorString();
  const bool finished = co_await qCoro(*process).waitForFinished(limitMs);
  if (!finished) {
    process->kill();
    process->waitForFinished(1000);
    co_return QString::fromUtf8("%1 did not finish").arg(program);
  }
  co_return QString();
}
}  // namespace

QString Proc::processName() { return QString::fromUtf8("embedded_service"); }

QString Proc::executable() { return executableRef(); }

QCoro::Task<void> Proc::resolve() {
  const QString channel = QString::fromUtf8("tunvex");
  const QString method = QString::fromUtf8("esp");
  const QVariant answer = co_await MethodChannel::invoke(channel, method);
  const QString path = answer.toString();
  if (!path.isEmpty()) executableRef() = path;
}

QCoro::Task<void> Proc::kill(int limitMs) {
  // Named before the co_await (docs/DEVELOPING.md, "Coroutines and GCC 12").
  const QString program = QString::fromUtf8("killall");
  const QStringList arguments{QString::fromUtf8("-TERM"), processName()};
  const QString error = co_await runToEnd(program, arguments, limitMs);
  if (!error.isEmpty()) Log::debug(QString::fromUtf8("tunvex kill error: ") + error);
}

QCoro::Task<void> Proc::clear(int limitMs) {
  const QString program = executableRef();
  const QStringList arguments{QString::fromUtf8("-S"), QString::fromLatin1(deployment::kEnginePassphrase),
                              QString::fromUtf8("clear")};
  const QString error = co_await runToEnd(program, arguments, limitMs);
  if (!error.isEmpty()) Log::debug(QString::fromUtf8("tunvex clear error: ") + error);
}

QCoro::Task<QString> Proc::start(QString logPath, QString outbound, QString country, QString rulesetUrlPrefix,
                                 QStringList endpoints) {
  co_await resolve();
  co_await kill();
  co_await clear();
  const QString directory = Config::createAndWrite(logPath, outbound, country, rulesetUrlPrefix, endpoints,
                                                     SystemWideMode::instance()->requested());
  rememberConfigDirectory(directory);

  // Detached: the engine outlives a client that ends without its clean-up (the next start stops it), and it
  // must not be killed with the client's process object.
  QProcess process;
  process.setProgram(executableRef());
  process.setArguments({QString::fromUtf8("-S"), QString::fromLatin1(deployment::kEnginePassphrase),
                        QString::fromUtf8("run"), QString::fromUtf8("-C"), directory});
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setWorkingDirectory(QDir::tempPath());
  if (!process.startDetached()) Log::debug(QString::fromUtf8("tunvex start error: ") + process.errorString());

  QTimer::singleShot(kDirectoryLifetimeMs, [directory] {
    QDir(directory).removeRecursively();
    forgetConfigDirectory(directory);
  });
  co_return directory;
}

QString Proc::configRecordPath() {
  return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
         QStringLiteral("/engine-config-folders");
}

QStringList Proc::rememberedConfigDirectories() {
  QFile file(configRecordPath());
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void Proc::rememberConfigDirectory(const QString &directory) {
  QStringList all = rememberedConfigDirectories();
  if (!all.contains(directory)) all << directory;
  writeRecord(all);
}

void Proc::removeConfigDirectories() {
  const QStringList all = rememberedConfigDirectories();
  for (const QString &directory : all) {
    if (isOurConfigDirectory(directory)) QDir(directory).removeRecursively();
  }
  writeRecord({});
}

bool Proc::killAllEmbeddedService() {
  QProcess process;
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start(QString::fromUtf8("/usr/bin/killall"), {QString::fromUtf8("-TERM"), processName()});
  if (!process.waitForStarted(kWaitMs)) {
    Log::console(QString::fromUtf8("Kill all embedded service: ") + process.errorString());
    return false;
  }
  process.waitForFinished(kWaitMs);
  return true;
}

QCoro::Task<void> Proc::stop(int limitMs) {
  co_await resolve();
  co_await kill(limitMs);
  // A stopping engine puts the desktop's proxy settings back itself, and "clear" leaves the settings of a
  // running engine to it; so the stop waits (bounded) for the engines to end, and "clear" then repairs
  // what one that could not finish left behind. A later start never waits for an engine on its way out.
  QElapsedTimer waited;
  waited.start();
  const int exitWaitMs = std::min(kEngineExitWaitMs, limitMs);
  while (enginesRunning() && waited.elapsed() < exitWaitMs)
    co_await QCoro::sleepFor(std::chrono::milliseconds(20));
  co_await clear(limitMs);
}

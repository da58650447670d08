#include "tunvex/proc.h"

#include <QCoroProcess>
#include <QDir>
#include <QProcess>
#include <QTimer>
#include <deployment.h>
#include <memory>

#include "platform/log.h"
#include "platform/method_channel.h"
#include "tunvex/config.h"

namespace {
constexpr int kDirectoryLifetimeMs = 10000;
// Neither killall nor "clear" should take long; a hung one must not hold the connection up for ever.
constexpr int kWaitMs = 30000;

QString &executableRef() {
  static QString path = QString::fromUtf8("embedded_service");
  return path;
}

// Runs a program to completion; returns an error text when it could not be run.
QCoro::Task<QString> runToEnd(QString program, QStringList arguments) {
  auto process = std::make_unique<QProcess>();
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  const bool started = co_await qCoro(*process).start(program, arguments);
  if (!started) co_return process->errorString();
  if (!co_await qCoro(*process).waitForFinished(kWaitMs)) {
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

QCoro::Task<void> Proc::kill() {
  // Named before the co_await (docs/DEVELOPING.md, "Coroutines and GCC 12").
  const QString program = QString::fromUtf8("killall");
  const QStringList arguments{QString::fromUtf8("-TERM"), processName()};
  const QString error = co_await runToEnd(program, arguments);
  if (!error.isEmpty()) Log::debug(QString::fromUtf8("tunvex kill error: ") + error);
}

QCoro::Task<void> Proc::clear() {
  const QString program = executableRef();
  const QStringList arguments{QString::fromUtf8("-S"), QString::fromLatin1(deployment::kEnginePassphrase), QString::fromUtf8("clear")};
  const QString error = co_await runToEnd(program, arguments);
  if (!error.isEmpty()) Log::debug(QString::fromUtf8("tunvex clear error: ") + error);
}

QCoro::Task<QString> Proc::start(QString logPath, QString outbound, QString country, QString rulesetUrlPrefix,
                                 QStringList endpoints) {
  co_await resolve();
  co_await kill();
  co_await clear();
  const QString directory = Config::createAndWrite(logPath, outbound, country, rulesetUrlPrefix, endpoints);

  // Detached: the engine outlives a client that ends without its clean-up (the next start stops it), and it
  // must not be killed with the client's process object.
  QProcess process;
  process.setProgram(executableRef());
  process.setArguments({QString::fromUtf8("-S"), QString::fromLatin1(deployment::kEnginePassphrase), QString::fromUtf8("run"),
                        QString::fromUtf8("-C"), directory});
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setWorkingDirectory(QDir::tempPath());
  if (!process.startDetached()) Log::debug(QString::fromUtf8("tunvex start error: ") + process.errorString());

  QTimer::singleShot(kDirectoryLifetimeMs, [directory] { QDir(directory).removeRecursively(); });
  co_return directory;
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

QCoro::Task<void> Proc::stop() {
  co_await resolve();
  co_await kill();
  co_await clear();
}

/*
 * Connects the application to the engine through a replaceable table of function pointers. The
 * real table prepares app.log under the cache directory, clears leftover state and starts the
 * process; tests install another table with setBackend. Each public call forwards to whichever
 * table is current, and stopping resets the system-wide mode's engine state before the engine
 * stops.
 */
#include "sbox/sbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "envs/envs.h"
#include "platform/log.h"
#include "tunvex/engine_error.h"
#include "tunvex/proc.h"
#include "tunvex/system_wide_mode.h"
#include "tunvex/tunvex.h"

namespace {

// Throws EngineError before anything is cleaned or started when app.log cannot be opened for
// appending; the file is only opened and closed, and its path goes to Proc::start.
QCoro::Task<void> engineStart(QString outbound, bool globalAgent, QString countryCode,
                              QString rulesetUrlPrefix) {
  const QString workingDir = Sbox::getWorkingDir();
  Log::console(QString::fromUtf8("Working Dir: ") + workingDir);
  QDir().mkpath(workingDir);
  const QString logPath = QDir(workingDir).filePath(QString::fromUtf8("app.log"));
  QFile log(logPath);
  if (!log.open(QIODevice::Append))
    throw EngineError(
        QCoreApplication::translate("Tunvex", "无法创建日志文件 %1：%2").arg(logPath, log.errorString()));
  log.close();
  // Global mode passes an empty country; otherwise the code is lower-cased, e.g. "US" becomes
  // "us".
  const QString country = globalAgent ? QString() : countryCode.toLower();
  const QStringList endpoints = Envs::apiEndpointList();
  co_await Tunvex::cleaned();
  co_await Proc::start(logPath, outbound, country, rulesetUrlPrefix, endpoints);
}

QCoro::Task<void> engineStop() {
  co_await Tunvex::cleaned();
  co_await Proc::stop();
}
QCoro::Task<bool> engineStarted() { co_return co_await Tunvex::serviceStarted(); }
QCoro::Task<SboxLink> engineLinks() { co_return co_await Tunvex::traffic(); }
QCoro::Task<LinkProbe> engineProbe() { co_return co_await Tunvex::probe(); }

}  // namespace

Sbox::Backend Sbox::engineBackend() {
  return Backend{&engineStart, &engineStop, &engineStarted, &engineLinks, &engineProbe};
}

Sbox::Backend &Sbox::current() {
  // Built from the real engine on first use; setBackend overwrites this same object, so every
  // later call uses the replacement.
  static Backend backend = engineBackend();
  return backend;
}

void Sbox::setBackend(const Backend &backend) { current() = backend; }

QString Sbox::getWorkingDir() { return QStandardPaths::writableLocation(QStandardPaths::CacheLocation); }

QString Sbox::getConnectLog() {
  QFile file(QDir(getWorkingDir()).filePath(QString::fromUtf8("app.log")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

QCoro::Task<void> Sbox::startService(QString outbound, bool globalAgent, QString countryCode,
                                     QString rulesetUrlPrefix) {
  co_await current().startService(outbound, globalAgent, countryCode, rulesetUrlPrefix);
}

QCoro::Task<void> Sbox::stopService() {
  // A stopped engine no longer speaks for the system-wide mode.
  SystemWideMode::instance()->setEngineState(SystemWideMode::EngineState::None);
  co_await current().stopService();
}

QCoro::Task<bool> Sbox::serviceStarted() { co_return co_await current().serviceStarted(); }

QCoro::Task<SboxLink> Sbox::links() { co_return co_await current().links(); }

QCoro::Task<LinkProbe> Sbox::probe() {
  // A table without a probe yields a default LinkProbe instead of calling a null pointer.
  if (!current().probe) co_return LinkProbe{};
  co_return co_await current().probe();
}

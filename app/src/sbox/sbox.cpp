#include "sbox/sbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "envs/envs.h"
#include "platform/log.h"
#include "tunvex/engine_error.h"
#include "tunvex/tunvex.h"

QString Sbox::getWorkingDir() { return QStandardPaths::writableLocation(QStandardPaths::CacheLocation); }

QString Sbox::getConnectLog() {
  QFile file(QDir(getWorkingDir()).filePath(QString::fromUtf8("app.log")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

QCoro::Task<void> Sbox::startService(QString outbound, bool globalAgent, QString countryCode, QString rulesetUrlPrefix) {
  const QString workingDir = getWorkingDir();
  Log::console(QString::fromUtf8("Working Dir: ") + workingDir);
  QDir().mkpath(workingDir);
  const QString logPath = QDir(workingDir).filePath(QString::fromUtf8("app.log"));
  QFile log(logPath);
  if (!log.open(QIODevice::Append))
    throw EngineError(QCoreApplication::translate("Tunvex", "无法创建日志文件 %1：%2").arg(logPath, log.errorString()));
  log.close();
  const QString country = globalAgent ? QString() : countryCode.toLower();
  co_await Tunvex::start(logPath, outbound, country, rulesetUrlPrefix, Envs::apiEndpointList());
}

QCoro::Task<void> Sbox::stopService() { co_await Tunvex::stop(); }

QCoro::Task<bool> Sbox::serviceStarted() { co_return co_await Tunvex::serviceStarted(); }

QCoro::Task<SboxLink> Sbox::links() {
  const Traffic t = co_await Tunvex::traffic();
  co_return SboxLink{t.up, t.down};
}

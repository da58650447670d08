#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "tunvex/traffic.h"

// The engine plug-in's public face: start, stop, clean, and the two control requests.
class Tunvex {
 public:
  // See Proc::start; returns the configuration directory.
  static QCoro::Task<QString> start(QString logPath, QString outbound, QString country, QString rulesetUrlPrefix,
                                    QStringList endpoints);
  static QCoro::Task<void> stop();
  // Stops engines left by an earlier run; the start-up sequence waits for it.
  static QCoro::Task<void> clean();

  // Zero traffic while the engine cannot be asked. Throws EngineError when "up" or "down" is not a number.
  static QCoro::Task<Traffic> traffic();
  // False while the engine cannot be asked. Throws EngineError when "started" is not a boolean.
  static QCoro::Task<bool> serviceStarted();

 private:
  // GET with the control header; the fallback for every failure (status, transport, text, not an object).
  static QCoro::Task<QJsonObject> _req(QString url, QJsonObject fallback);
};

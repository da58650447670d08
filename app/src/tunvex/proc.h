#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

// Runs the engine's processes: finds the executable through the "tunvex" channel, stops running engines,
// clears what they left behind, writes the configuration and launches the engine.
class Proc {
 public:
  // The engine's process name: killall matches it whatever path the engine was started from.
  static QString processName();
  // The executable last resolved; "embedded_service" until the locator answers.
  static QString executable();

  // Resolve, kill, clear, write the configuration, launch; completes once the engine is launched and
  // returns the configuration directory, which is deleted 10 seconds later. Throws when the locator fails or
  // the configuration cannot be written; a launch that fails is only logged.
  static QCoro::Task<QString> start(QString logPath, QString outbound, QString country, QString rulesetUrlPrefix,
                                    QStringList endpoints);
  // Resolve, kill, clear.
  static QCoro::Task<void> stop();

  // The host's clean-up when the application quits: "/usr/bin/killall -TERM embedded_service", waiting for it
  // on the calling thread. Returns false, after the console line "Kill all embedded service: " and the error,
  // when killall cannot be run; finding no engine is not an error.
  static bool killAllEmbeddedService();

 private:
  static QCoro::Task<void> resolve();
  static QCoro::Task<void> kill();
  static QCoro::Task<void> clear();
};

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
  static QCoro::Task<QString> start(QString logPath, QString outbound, QString country,
                                    QString rulesetUrlPrefix, QStringList endpoints);
  // Resolve, kill, wait (bounded) for the engines to end, clear; each child process (killall, the engine's
  // "clear") is given `limit` to finish and is killed after it. The start-up clean-up passes a short limit: an
  // engine that hangs must not hold the client up.
  static constexpr int kDefaultLimitMs = 30000;
  static QCoro::Task<void> stop(int limitMs = kDefaultLimitMs);

  // The host's clean-up when the application quits: "/usr/bin/killall -TERM embedded_service", waiting for it
  // on the calling thread. Returns false, after the console line "Kill all embedded service: " and the error,
  // when killall cannot be run; finding no engine is not an error.
  static bool killAllEmbeddedService();

  // Configuration folders hold the control secret. Each one launched is remembered in a record in the
  // application cache folder until it is removed, so that folders of a run that ended (or crashed) within
  // their lifetime are removed by the next start's clean-up, and a pending one at quit.
  static QString configRecordPath();
  static QStringList rememberedConfigDirectories();
  static void rememberConfigDirectory(const QString &directory);
  // Removes every remembered folder that is still a configuration folder of ours (directly in the temporary
  // folder, named as the configuration writer names them); the engine must not need them any more.
  static void removeConfigDirectories();

 private:
  static QCoro::Task<void> resolve();
  static QCoro::Task<void> kill(int limitMs = kDefaultLimitMs);
  static QCoro::Task<void> clear(int limitMs = kDefaultLimitMs);
};

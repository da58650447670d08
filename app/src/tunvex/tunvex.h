#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "records/link_probe.h"
#include "records/traffic.h"

// The engine's control side: the clean-up at start-up and the two control requests. Starting and stopping
// the process is Proc's, reached through Sbox.
class Tunvex {
 public:
  // Stops engines left by an earlier run and removes the configuration folders it left. Runs once the
  // window is up; each child process it waits for is given kCleanLimitMs and then killed, so an engine
  // program that hangs delays nothing but itself.
  static constexpr int kCleanLimitMs = 3000;
  static QCoro::Task<void> clean();
  // Completes once no clean-up runs (at once when none does; otherwise it looks again every 10 ms). Starting
  // or stopping an engine waits for it, so a connection made while the start-up clean-up still runs is not
  // stopped by it.
  static QCoro::Task<void> cleaned();

  // Zero traffic, not `reached`, while the engine cannot be asked. Throws EngineError when "up" or "down" is
  // not a number.
  static QCoro::Task<Traffic> traffic();
  // False while the engine cannot be asked. Throws EngineError when "started" is not a boolean.
  static QCoro::Task<bool> serviceStarted();
  // The engine's look at the node ("/probe"): not `reached` while the engine cannot be asked; a malformed
  // answer reads as a node that did not answer.
  static QCoro::Task<LinkProbe> probe();

 private:
  // GET with the control header; the fallback for every failure (status, transport, text, not an object).
  // `reached`, when given, tells whether the engine answered at all (any HTTP status counts as an answer).
  static QCoro::Task<QJsonObject> _req(QString url, QJsonObject fallback, bool *reached = nullptr);
};

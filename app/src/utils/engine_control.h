#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>

// The engine as the connection controller sees it: start with a node's outbound, stop, ask whether it is
// up, read its traffic. By default these go to the engine facade; tests put a scripted engine in its place.
// Every function is a plain function (no captures), since a coroutine must not outlive a capturing lambda.
struct EngineTraffic {
  qint64 up = 0;
  qint64 down = 0;
};

class EngineControl {
 public:
  struct Backend {
    QCoro::Task<void> (*startService)(QString outbound, bool globalAgent, QString countryCode,
                                      QString rulesetPrefix);
    QCoro::Task<void> (*stopService)();
    QCoro::Task<bool> (*serviceStarted)();
    QCoro::Task<EngineTraffic> (*links)();
  };

  static QCoro::Task<void> startService(QString outbound, bool globalAgent, QString countryCode,
                                        QString rulesetPrefix);
  static QCoro::Task<void> stopService();
  static QCoro::Task<bool> serviceStarted();
  static QCoro::Task<EngineTraffic> links();

  static Backend defaultBackend();
  static void setBackend(const Backend &backend);

 private:
  static Backend &current();
};

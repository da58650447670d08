#pragma once

#include <QCoroTask>
#include <QString>

#include "sbox/sbox_link.h"

// The application's face of the engine: picks the working directory and log file, turns the routing mode
// into the country argument and adds the service endpoints, which always go direct.
class Sbox {
 public:
  // globalAgent: everything through the node; otherwise destinations in countryCode's address set go direct.
  static QCoro::Task<void> startService(QString outbound, bool globalAgent, QString countryCode, QString rulesetUrlPrefix);
  static QCoro::Task<void> stopService();
  static QCoro::Task<bool> serviceStarted();
  static QCoro::Task<SboxLink> links();

  // The application cache directory; the engine's log "app.log" lies there.
  static QString getWorkingDir();
  // The whole engine log ("" when there is none yet).
  static QString getConnectLog();
};

#pragma once

#include <QCoroTask>
#include <QString>

#include "records/link_probe.h"
#include "records/traffic.h"

// The handed-over reading of the engine's traffic, once a second while connected.
using SboxLink = Traffic;

// The application's face of the engine, and the one seam where tests put a scripted engine: the connection
// controller and the node store reach the engine only through here. It picks the working directory and log
// file, turns the routing mode into the country argument and adds the service endpoints, which always go
// direct.
class Sbox {
 public:
  // What the engine does. Plain function pointers: a coroutine must not outlive a capturing lambda.
  struct Backend {
    QCoro::Task<void> (*startService)(QString outbound, bool globalAgent, QString countryCode,
                                      QString rulesetUrlPrefix);
    QCoro::Task<void> (*stopService)();
    QCoro::Task<bool> (*serviceStarted)();
    QCoro::Task<SboxLink> (*links)();
    // Null in a scripted engine that has no node to look at: the node then always answers.
    QCoro::Task<LinkProbe> (*probe)() = nullptr;
  };
  // The real engine: Proc for the process, Tunvex for the control requests.
  static Backend engineBackend();
  static void setBackend(const Backend &backend);

  // globalAgent: everything through the node; otherwise destinations in countryCode's address set go direct.
  static QCoro::Task<void> startService(QString outbound, bool globalAgent, QString countryCode,
                                        QString rulesetUrlPrefix);
  static QCoro::Task<void> stopService();
  static QCoro::Task<bool> serviceStarted();
  static QCoro::Task<SboxLink> links();
  // Whether the engine answers and the node answers it (a bounded look, only at the node's own address).
  static QCoro::Task<LinkProbe> probe();

  // The application cache directory; the engine's log "app.log" lies there.
  static QString getWorkingDir();
  // The whole engine log ("" when there is none yet).
  static QString getConnectLog();

 private:
  static Backend &current();
};

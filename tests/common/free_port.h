#pragma once

#include <QHostAddress>
#include <QTcpServer>

// A loopback port that nobody listens on at this moment (the system's own pick), for a server the test
// starts next. Runs side by side on one machine (other build folders, other checkouts) each get their own.
inline quint16 freeLoopbackPort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
  return probe.serverPort();
}

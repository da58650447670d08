#pragma once

#include <QHostAddress>
#include <atomic>

class QAbstractSocket;

// The firewall mark on the engine's own upstream sockets while the system-wide mode is on: the capture rules
// skip marked packets, so what the engine sends out is never captured again. Zero (the default) marks
// nothing, and the engine's sockets are then left exactly as before.
class UpstreamMark {
 public:
  static void set(quint32 mark) { s_mark.store(mark); }
  static quint32 value() { return s_mark.load(); }
  // Binds the socket to the wildcard address of the destination's family (so that Qt keeps this very socket
  // for the connection) and marks it. Does nothing with no mark set or a null address; a failure is logged.
  static void apply(QAbstractSocket *socket, const QHostAddress &destination);
  // Marks a socket the caller created itself.
  static bool applyToDescriptor(int fd);

 private:
  static std::atomic<quint32> s_mark;
};

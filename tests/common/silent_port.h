#pragma once

#include <QtGlobal>

// A loopback TCP port that never answers a connect: its accept queue is full (one connection of its own,
// never accepted, in a queue of one), so the kernel drops every further SYN and a client's connect stays
// pending until the client gives up. What a node that is down looks like to a reach test, on loopback.
class SilentPort {
 public:
  SilentPort();
  ~SilentPort();
  SilentPort(const SilentPort &) = delete;
  SilentPort &operator=(const SilentPort &) = delete;

  bool isValid() const { return m_port != 0; }
  quint16 port() const { return m_port; }
  // Connects to this port that the kernel holds pending right now (state SYN-SENT, from /proc/net/tcp).
  int pendingConnects() const;

 private:
  int m_listener = -1;
  int m_filler = -1;
  quint16 m_port = 0;
};

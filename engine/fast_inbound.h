#pragma once

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "proxy_session.h"

// The mixed inbound's common case without a Qt object per connection: the listening socket is accepted on
// every relay loop (EPOLLEXCLUSIVE, so one loop takes each connection), the SOCKS5 greeting and request are
// read on the accepted descriptor, and a CONNECT to an address the rules send `direct` is dialled with a
// non-blocking connect() on the same loop, answered once it connects (or with the reply code that fits) and
// then relayed by that loop. A rule's reject and a `block` outbound are answered at once.
//
// Everything else goes on to the Qt sessions (ProxySession) with the bytes read so far: HTTP clients,
// names, the `socks` and `http` outbounds, UDP ASSOCIATE. The log lines are the sessions' own.
class FastInbound {
 public:
  // A connection the fast path does not carry: its descriptor (now the receiver's), the bytes already read
  // from it, whether the SOCKS5 greeting was answered (the bytes then start with the request), and what is
  // left of the handshake time.
  struct HandOff {
    int descriptor = -1;
    quint64 id = 0;
    QByteArray bytes;
    bool greeted = false;
    std::chrono::milliseconds remaining{0};
  };
  using SlowPath = std::function<void(HandOff)>;

  // context.relay must be set; ids numbers connections (shared with the caller's own); slow is called on a
  // relay thread.
  FastInbound(const SessionContext &context, std::atomic<quint64> *ids, SlowPath slow);
  ~FastInbound();
  FastInbound(const FastInbound &) = delete;
  FastInbound &operator=(const FastInbound &) = delete;

  // Accepts on listenFd (a listening socket the caller owns and keeps open until stop() returns).
  bool start(int listenFd);
  // Stops accepting and closes the connections still in their handshake; once it returns no loop touches
  // the listening socket any more. Idempotent.
  void stop();

  class Share;  // one loop's part

 private:
  SessionContext m_context;
  std::atomic<quint64> *m_ids;
  SlowPath m_slow;
  std::vector<std::unique_ptr<Share>> m_shares;
  bool m_stopped = false;
};

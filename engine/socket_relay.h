#pragma once

#include <QByteArray>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TrafficMeter;

// Moves the bytes of established connections between their two sockets once the handshakes are done. Each
// direction goes through a pipe with splice(2), so the bytes never enter the engine's own memory; where the
// kernel refuses to splice a descriptor, that direction falls back to reading and writing through a small
// buffer. When one side ends its sending, the other side's sending is shut down (half-close), and the
// connection is closed once both directions have ended or one side fails.
//
// One event loop (epoll) per thread, as many threads as the machine has cores; a pair given with add() goes
// to the loop with the fewest connections (among equals, the next in turn) and stays on its thread. A pair a
// loop's guest hands over (relayHere) goes to the loop with the fewest connections instead when that one
// carries at least kMoveMargin fewer. Every byte read from a side is added to the traffic meter.
class SocketRelay {
 public:
  // threads 0: one per core.
  explicit SocketRelay(TrafficMeter *meter, int threads = 0);
  ~SocketRelay();
  SocketRelay(const SocketRelay &) = delete;
  SocketRelay &operator=(const SocketRelay &) = delete;

  // Takes both descriptors (connected TCP sockets); toUpstream and toClient are bytes the handshake already
  // read from the other side, sent before anything else. Callable from any thread. After stop(), the
  // descriptors are closed at once.
  void add(int client, int upstream, QByteArray toUpstream, QByteArray toClient);
  // Closes every connection without a word and ends the threads. Idempotent.
  void stop();

  int threadCount() const { return static_cast<int>(m_loops.size()); }

  // Work a loop does beside relaying, on its own thread: listening sockets and connections still in their
  // handshake (fast_inbound.h). Nothing here is ever touched from another thread.
  //
  // Gets the events of a descriptor it watches.
  class Handler {
   public:
    virtual void onEvents(uint32_t events) = 0;

   protected:
    ~Handler() = default;
  };
  // Owns handlers; the loop gives it a turn after every batch of events (its handlers may only be deleted
  // then: later events of the same batch may still name them) and when the time it asked for has come.
  class Guest {
   public:
    // Milliseconds until it next needs a turn, -1 for none.
    virtual int turn() = 0;
    // The loop stops: close everything, without a word.
    virtual void dropAll() = 0;

   protected:
    ~Guest() = default;
  };
  // What a guest may do with its loop; only on the loop's thread.
  class LoopPort {
   public:
    virtual int index() const = 0;
    virtual bool watch(int fd, uint32_t events, Handler *handler) = 0;
    virtual bool rewatch(int fd, uint32_t events, Handler *handler) = 0;
    virtual void unwatch(int fd) = 0;
    virtual void addGuest(Guest *guest) = 0;
    virtual void removeGuest(Guest *guest) = 0;
    // Relays the pair (non-blocking) on this very loop, from now on, or on a loop that carries at least
    // kMoveMargin fewer connections; a descriptor the guest still watches is taken over as it is (or, when
    // the pair moves, leaves this loop's epoll set). Either way the guest's handler hears no more of it.
    virtual void relayHere(int client, int upstream, QByteArray toUpstream, QByteArray toClient,
                           bool clientWatched, bool upstreamWatched) = 0;

   protected:
    ~LoopPort() = default;
  };
  // Runs fn on every loop's thread, one after the other, and returns once all have; false (and fn not run
  // on the loops that have ended) after stop().
  bool onEveryLoop(const std::function<void(LoopPort &)> &fn);
  // Connections being relayed, those handed over but not yet taken by their thread included.
  int connectionCount() const { return m_connections.load(std::memory_order_acquire); }
  // Connections loop `index` carries (those handed to it but not yet taken included).
  int connectionsOn(int index) const;

 private:
  class Loop;
  // The loop with the fewest connections; among equals, the first from index `first` on.
  Loop *leastLoaded(size_t first) const;
  // The loop with the fewest connections when it carries at least kMoveMargin fewer than `loop`, else null.
  Loop *lighterThan(const Loop &loop) const;
  static constexpr int kMoveMargin = 2;
  std::vector<std::unique_ptr<Loop>> m_loops;
  std::atomic<unsigned> m_next{0};
  std::atomic<bool> m_stopped{false};
  std::atomic<int> m_connections{0};
};

#include "socket_relay.h"

#include <fcntl.h>
#include <pthread.h>
#include <malloc.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QThread>
#include <QtGlobal>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <csignal>
#include <future>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "traffic_meter.h"

namespace {
// Most a direction holds in flight (in its pipe, or its buffer when it cannot splice). The pipe's own size
// (64 KiB by default) bounds it further; the buffer is only allocated for a direction that needs it.
constexpr size_t kFallbackBuffer = 64 * 1024;
// A loop that has seen this many connections end hands the memory they used back to the system once it has
// no connection left (glibc keeps freed blocks in the thread's arena otherwise).
constexpr int kEndedBeforeTrim = 32;
constexpr int kTrimWaitMs = 1000;
constexpr int kEvents = 256;
constexpr size_t kPipesKept = 64;
// A direction that has carried kSpliceAfter is a bulk transfer: its pipe grows as it starts splicing, so that
// each splice moves more and a loop wakes up less often per byte (with many streams at once, a default pipe
// of 64 KiB seldom fills, and splices moved some 48 KiB each). 1 MiB (the usual /proc/sys/fs/pipe-max-size)
// carries a single stream markedly faster than 256 KiB; a user past the kernel's per-user allowance of pipe
// pages is refused the large size, and then gets the smaller one, or keeps the default. The kernel charges a
// pipe's size to its user whether it holds bytes or not, and a user past the allowance gets tiny pipes in
// every program, so the engine's grown pipes together stay within kGrownPipesBudget (a third of the usual
// allowance of 192 MiB); beyond it a direction keeps the default pipe. The pages in a pipe are the sockets'
// own (splice moves references), not the engine's memory.
constexpr int kBulkPipeSizes[] = {1024 * 1024, 256 * 1024};
constexpr long kGrownPipesBudget = 64L * 1024 * 1024;
std::atomic<long> g_grownPipeBytes{0};  // all relays of the process
// Every direction starts by copying through the loop's buffer with recv and send: for the few bytes of a short
// exchange that is two system calls and no pipe. Once it has carried this much, it takes a pipe and splices.
constexpr size_t kSpliceAfter = 64 * 1024;

void closeFd(int &fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

void setNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0 && !(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// Each connection holds six descriptors (two sockets, two pipes): the usual soft limit of 1024 would cap the
// engine at some 170 connections.
void raiseDescriptorLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// One direction of a connection: bytes read from `from` wait in the pipe (or the buffer) until `to` takes them.
struct Direction {
  int from = -1;
  int to = -1;
  int pipeRead = -1;
  int pipeWrite = -1;
  bool copying = true;        // read and written through user space: the first bytes, or all where splice is refused
  bool spliceRefused = false;
  long grownBytes = 0;  // what the pipe was enlarged by for a bulk transfer
  std::unique_ptr<char[]> buffer;  // while copying, what `to` did not take at once
  size_t bufferStart = 0;
  size_t held = 0;    // bytes in the pipe or the buffer
  size_t copied = 0;  // bytes copied so far
  // What the sockets' events said (the loop is edge-triggered): `from` may have bytes or its end to read, it
  // has told of its end (read until the kernel says so, not only until a short read), `to` may take bytes.
  // Each is cleared once a call finds it no longer so.
  bool readable = false;
  bool endSeen = false;
  bool writable = true;
  QByteArray pending;  // bytes from the handshake, sent first
  qsizetype pendingSent = 0;
  bool ended = false;  // `from` has no more to send
  bool shut = false;   // `to` was told so
  bool upward = false;

  bool done() const { return shut; }
};

enum class Step { Progress, Blocked, Failed };
}  // namespace

class SocketRelay::Loop final : public SocketRelay::LoopPort {
 public:
  Loop(SocketRelay &owner, TrafficMeter *meter, std::atomic<int> *count, int index)
      : m_owner(owner), m_meter(meter), m_count(count), m_index(index) {
    m_scratch.reset(new char[kFallbackBuffer]);
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.ptr = nullptr;  // the wake-up descriptor
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &ev);
    m_thread = std::thread([this] {
      // A write to a side that has gone must fail with EPIPE rather than end the program: splice has no
      // MSG_NOSIGNAL, and the signal goes to the writing thread, so it is blocked here (and only here).
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
      run();
    });
  }
  ~Loop() {
    stop();
    closeFd(m_wake);
    closeFd(m_epoll);
  }

  void add(int client, int upstream, QByteArray toUpstream, QByteArray toClient) {
    m_load.fetch_add(1, std::memory_order_relaxed);
    {
      std::lock_guard lock(m_mutex);
      if (!m_stopping) {
        m_incoming.push_back(Incoming{client, upstream, std::move(toUpstream), std::move(toClient)});
        client = upstream = -1;
      }
    }
    if (client >= 0) {  // stopped meanwhile
      ::close(client);
      ::close(upstream);
      m_count->fetch_sub(1, std::memory_order_release);
      m_load.fetch_sub(1, std::memory_order_relaxed);
      return;
    }
    wake();
  }

  void stop() {
    {
      std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    wake();
    if (m_thread.joinable()) m_thread.join();
  }

  // Runs fn on the loop's thread and waits for it; false when the loop has stopped.
  bool runTask(const std::function<void(LoopPort &)> &fn) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    {
      std::lock_guard lock(m_mutex);
      if (m_stopping) return false;
      m_tasks.push_back([this, &fn, &done] {
        fn(*this);
        done.set_value();
      });
    }
    wake();
    finished.wait();
    return true;
  }

  // LoopPort: for the guests, on this thread.
  int index() const override { return m_index; }
  bool watch(int fd, uint32_t events, Handler *handler) override {
    epoll_event ev{};
    ev.events = events;
    ev.data.ptr = tagged(handler);
    return ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &ev) == 0;
  }
  bool rewatch(int fd, uint32_t events, Handler *handler) override {
    epoll_event ev{};
    ev.events = events;
    ev.data.ptr = tagged(handler);
    return ::epoll_ctl(m_epoll, EPOLL_CTL_MOD, fd, &ev) == 0;
  }
  void unwatch(int fd) override { ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr); }
  void addGuest(Guest *guest) override { m_guests.push_back(guest); }
  void removeGuest(Guest *guest) override { std::erase(m_guests, guest); }
  void relayHere(int client, int upstream, QByteArray toUpstream, QByteArray toClient, bool clientWatched,
                 bool upstreamWatched) override {
    m_count->fetch_add(1, std::memory_order_acq_rel);
    if (Loop *other = m_owner.lighterThan(*this)) {
      // This loop carries more than another: the pair goes there (the accepting loops are whichever the
      // kernel wakes, so a burst of connections would otherwise stay on a few of them). Its sockets leave
      // this loop's epoll set first; the other loop's registration reports what they are ready for.
      if (clientWatched) unwatch(client);
      if (upstreamWatched) unwatch(upstream);
      other->add(client, upstream, std::move(toUpstream), std::move(toClient));
      return;
    }
    m_load.fetch_add(1, std::memory_order_relaxed);
    Incoming in{client, upstream, std::move(toUpstream), std::move(toClient)};
    open(in, (clientWatched ? 1 : 0) | (upstreamWatched ? 2 : 0));
  }

 private:
  // Events of a guest's descriptors carry its handler with the lowest bit set; a connection's carry the
  // connection (aligned, so the two lowest bits are clear), with the second bit set for its upstream socket;
  // the wake-up descriptor's nothing.
  static constexpr uintptr_t kUpstreamBit = 2;
  static void *tagged(Handler *handler) {
    return reinterpret_cast<void *>(reinterpret_cast<uintptr_t>(handler) | 1);
  }
  static Handler *handlerOf(void *ptr) {
    const auto bits = reinterpret_cast<uintptr_t>(ptr);
    return bits & 1 ? reinterpret_cast<Handler *>(bits & ~uintptr_t(1)) : nullptr;
  }

  // The guests' turn; returns the epoll timeout they need (-1: none).
  int guestTurns() {
    int timeout = -1;
    for (size_t i = 0; i < m_guests.size(); ++i) {
      const int t = m_guests[i]->turn();
      if (t >= 0 && (timeout < 0 || t < timeout)) timeout = t;
    }
    return timeout;
  }

  void runTasks(std::vector<std::function<void()>> &tasks) {
    for (auto &task : tasks) task();
    tasks.clear();
  }
  struct Incoming {
    int client;
    int upstream;
    QByteArray toUpstream;
    QByteArray toClient;
  };
  struct Connection {
    int client = -1;
    int upstream = -1;
    Direction up;    // client → upstream
    Direction down;  // upstream → client
    bool dead = false;
  };

  void wake() {
    const uint64_t one = 1;
    (void)!::write(m_wake, &one, sizeof one);
  }

  void run() {
    std::vector<epoll_event> events(kEvents);
    int guestTimeout = -1;
    while (true) {
      int timeout = m_trimOwed && m_live.empty() ? kTrimWaitMs : -1;
      if (guestTimeout >= 0 && (timeout < 0 || guestTimeout < timeout)) timeout = guestTimeout;
      const int n = ::epoll_wait(m_epoll, events.data(), kEvents, timeout);
      if (n < 0 && errno != EINTR) break;
      bool woken = false;
      if (n == 0 && m_trimOwed && m_live.empty()) {
        m_trimOwed = false;
        m_ended = 0;
        malloc_trim(0);
      }
      for (int i = 0; i < n; ++i) {
        if (Handler *handler = handlerOf(events[i].data.ptr)) {
          handler->onEvents(events[i].events);
          continue;
        }
        if (!events[i].data.ptr) {
          uint64_t count;
          (void)!::read(m_wake, &count, sizeof count);
          woken = true;
          continue;
        }
        const auto bits = reinterpret_cast<uintptr_t>(events[i].data.ptr);
        auto *c = reinterpret_cast<Connection *>(bits & ~kUpstreamBit);
        if (c->dead) continue;
        // The client's socket is where the upward direction reads and the downward one writes; the upstream's
        // the other way round.
        const bool upstream = bits & kUpstreamBit;
        note(upstream ? c->down : c->up, upstream ? c->up : c->down, events[i].events);
        serve(c);
      }
      for (Connection *c : m_dead) delete c;
      m_dead.clear();
      guestTimeout = m_guests.empty() ? -1 : guestTurns();
      // Handed-over connections and tasks only once the batch is through: a task may delete a guest's
      // handlers (an inbound closing), and later events of the same batch may still name them.
      if (woken && !takeIncoming()) {
        closeAll();
        return;
      }
    }
    // The epoll set failed: nobody waits on this loop's tasks any longer.
    std::vector<std::function<void()>> tasks;
    {
      std::lock_guard lock(m_mutex);
      m_stopping = true;
      tasks.swap(m_tasks);
    }
    runTasks(tasks);
    closeAll();
  }

  // False when the loop is to stop.
  bool takeIncoming() {
    std::vector<Incoming> incoming;
    std::vector<std::function<void()>> tasks;
    bool stopping;
    {
      std::lock_guard lock(m_mutex);
      incoming.swap(m_incoming);
      tasks.swap(m_tasks);
      stopping = m_stopping;
    }
    runTasks(tasks);
    if (stopping) {
      for (Incoming &in : incoming) {
        ::close(in.client);
        ::close(in.upstream);
        m_count->fetch_sub(1, std::memory_order_release);
        m_load.fetch_sub(1, std::memory_order_relaxed);
      }
      return false;
    }
    for (Incoming &in : incoming) open(in);
    return true;
  }

  // watched: the descriptors come from a guest, non-blocking, and still in the epoll set (bit 0 the client,
  // bit 1 the upstream side).
  // A socket's events: `reading` is the direction that reads from it, `writing` the one that writes to it.
  static void note(Direction &reading, Direction &writing, uint32_t events) {
    if (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) reading.readable = true;
    if (events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) reading.endSeen = true;
    if (events & (EPOLLOUT | EPOLLHUP | EPOLLERR)) writing.writable = true;
  }

  void open(Incoming &in, int watched = -1) {
    auto *c = new Connection;
    c->client = in.client;
    c->upstream = in.upstream;
    if (watched < 0) {
      setNonBlocking(c->client);
      setNonBlocking(c->upstream);
    }
    c->up.from = c->client;
    c->up.to = c->upstream;
    c->up.upward = true;
    c->up.pending = std::move(in.toUpstream);
    c->down.from = c->upstream;
    c->down.to = c->client;
    c->down.pending = std::move(in.toClient);
    m_live.insert(c);
    // Registering (or re-registering) an edge-triggered socket reports what it is ready for right then, so a
    // side that already has bytes is read on the next turn: nothing is tried on either side before that but
    // the handshake's bytes.
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
    const auto how = [watched](int bit) {
      return watched > 0 && (watched & bit) ? EPOLL_CTL_MOD : EPOLL_CTL_ADD;
    };
    ev.data.ptr = c;
    if (::epoll_ctl(m_epoll, how(1), c->client, &ev) != 0) {
      finish(c);
      return;
    }
    ev.data.ptr = reinterpret_cast<void *>(reinterpret_cast<uintptr_t>(c) | kUpstreamBit);
    if (::epoll_ctl(m_epoll, how(2), c->upstream, &ev) != 0) {
      finish(c);
      return;
    }
    serve(c);
  }

  void serve(Connection *c) {
    if (!pump(c->up) || !pump(c->down)) {
      finish(c);
      return;
    }
    endIfDone(c->up, c->down);
    endIfDone(c->down, c->up);
    if (c->up.done() && c->down.done()) finish(c);
  }

  // A direction whose `from` has ended and whose bytes have all gone passes the end on.
  void endIfDone(Direction &d, const Direction &other) {
    if (!d.ended || d.held > 0 || !d.pending.isEmpty() || d.shut) return;
    d.shut = true;
    // With the other way over as well, the connection is closed right after, which ends this side's sending
    // just the same (both sockets have read their peer's end, so the close is an end, not a reset).
    if (!other.shut) ::shutdown(d.to, SHUT_WR);
    // Nothing more goes through this direction: its pipe (empty now) and buffer are not needed any longer.
    givePipe(d);
    d.buffer.reset();
  }

  // Moves what can be moved now; false when the connection has failed.
  bool pump(Direction &d) {
    while (true) {
      bool progress = false;
      if (d.pendingSent < d.pending.size() && d.writable) {
        const ssize_t n = ::send(d.to, d.pending.constData() + d.pendingSent,
                                 static_cast<size_t>(d.pending.size() - d.pendingSent), MSG_NOSIGNAL);
        if (n > 0) {
          d.pendingSent += n;
          progress = true;
          if (d.pendingSent == d.pending.size()) {
            d.pending = QByteArray();
            d.pendingSent = 0;
          }
        } else if (errno == EAGAIN) {
          d.writable = false;
        } else if (errno != EINTR) {
          return false;
        }
      }
      if (d.pending.isEmpty() && d.held > 0 && d.writable) {
        const Step s = drain(d);
        if (s == Step::Failed) return false;
        progress |= s == Step::Progress;
      }
      if (d.copying && !d.spliceRefused && d.copied >= kSpliceAfter && d.held == 0 && d.pending.isEmpty()) {
        // A bulk transfer: from now on through a pipe, once nothing is left over from the copying (so the
        // order holds). Out of descriptors, it copies on and asks again later.
        if (takePipe(d)) {
          d.copying = false;
          d.buffer.reset();
          growPipe(d);
        } else {
          d.copied = 0;
        }
      }
      if (!d.ended && d.readable && d.held < capacity(d)) {
        const Step s = fill(d);
        if (s == Step::Failed) return false;
        progress |= s == Step::Progress;
      }
      if (!progress) break;
    }
    return true;
  }

  static size_t capacity(const Direction &d) {
    // A pipe takes what fits; splice is told a generous amount and moves what the pipe has room for.
    return d.copying ? kFallbackBuffer : 1024 * 1024;
  }

  void count(const Direction &d, ssize_t n) {
    if (d.upward)
      m_meter->addUp(n);
    else
      m_meter->addDown(n);
  }

  // After a read of n bytes where there was room for `room`: a short read emptied the socket, and whatever
  // arrives later is another event; an end the events told of is read until the kernel says so.
  static void afterRead(Direction &d, ssize_t n, size_t room) {
    if (static_cast<size_t>(n) < room && !d.endSeen) d.readable = false;
  }

  // Nothing held and `to` ready: straight from one socket to the other through the loop's buffer; what `to`
  // does not take goes into the direction's own buffer.
  Step copyThrough(Direction &d) {
    const ssize_t n = ::recv(d.from, m_scratch.get(), kFallbackBuffer, 0);
    if (n <= 0) return readEnd(d, n);
    count(d, n);
    d.copied += static_cast<size_t>(n);
    afterRead(d, n, kFallbackBuffer);
    const ssize_t sent = ::send(d.to, m_scratch.get(), static_cast<size_t>(n), MSG_NOSIGNAL);
    if (sent < 0 && errno != EAGAIN && errno != EINTR) return Step::Failed;
    const size_t took = sent > 0 ? static_cast<size_t>(sent) : 0;
    if (took < static_cast<size_t>(n)) {
      if (sent < 0 && errno == EAGAIN) d.writable = false;
      if (!d.buffer) d.buffer.reset(new char[kFallbackBuffer]);
      std::memcpy(d.buffer.get(), m_scratch.get() + took, static_cast<size_t>(n) - took);
      d.bufferStart = 0;
      d.held = static_cast<size_t>(n) - took;
    }
    return Step::Progress;
  }

  // A read that returned n <= 0.
  static Step readEnd(Direction &d, ssize_t n) {
    if (n == 0) {
      d.ended = true;
      return Step::Progress;
    }
    if (errno == EAGAIN) {
      d.readable = false;
      return Step::Blocked;
    }
    if (errno == EINTR) return Step::Blocked;
    return Step::Failed;  // reset, or another error of the socket
  }

  Step fill(Direction &d) {
    ssize_t n;
    if (!d.copying) {
      n = ::splice(d.from, nullptr, d.pipeWrite, nullptr, capacity(d) - d.held,
                   SPLICE_F_MOVE | SPLICE_F_NONBLOCK);
      if (n < 0 && errno == EINVAL && d.held == 0) {
        // This pair of descriptors cannot be spliced: copy from now on.
        d.copying = true;
        d.spliceRefused = true;
        closePipe(d);
        return fill(d);
      }
      if (n > 0) {
        d.held += static_cast<size_t>(n);
        count(d, n);
        return Step::Progress;
      }
      if (n < 0 && errno == EAGAIN) {
        // A full pipe says EAGAIN too: only an empty one tells that the socket had nothing.
        if (d.held == 0) d.readable = false;
        return Step::Blocked;
      }
      return readEnd(d, n);
    }
    if (d.held == 0 && d.writable) return copyThrough(d);
    if (!d.buffer) d.buffer.reset(new char[kFallbackBuffer]);
    if (d.bufferStart + d.held == kFallbackBuffer) {
      if (d.held == kFallbackBuffer) return Step::Blocked;
      std::memmove(d.buffer.get(), d.buffer.get() + d.bufferStart, d.held);
      d.bufferStart = 0;
    }
    const size_t room = kFallbackBuffer - d.bufferStart - d.held;
    n = ::recv(d.from, d.buffer.get() + d.bufferStart + d.held, room, 0);
    if (n <= 0) return readEnd(d, n);
    d.held += static_cast<size_t>(n);
    d.copied += static_cast<size_t>(n);
    count(d, n);
    afterRead(d, n, room);
    return Step::Progress;
  }

  Step drain(Direction &d) {
    ssize_t n;
    if (!d.copying) {
      n = ::splice(d.pipeRead, nullptr, d.to, nullptr, d.held, SPLICE_F_MOVE | SPLICE_F_NONBLOCK);
    } else {
      n = ::send(d.to, d.buffer.get() + d.bufferStart, d.held, MSG_NOSIGNAL);
    }
    if (n > 0) {
      d.held -= static_cast<size_t>(n);
      d.bufferStart = d.held == 0 ? 0 : d.bufferStart + static_cast<size_t>(n);
      return Step::Progress;
    }
    if (n < 0 && errno == EAGAIN) {
      d.writable = false;
      return Step::Blocked;
    }
    if (n < 0 && errno == EINTR) return Step::Blocked;
    return Step::Failed;
  }

  // The largest bulk size the kernel grants d's pipe within the engine's budget (a pipe that is granted none
  // keeps its size). Called once per direction, when it starts splicing.
  static void growPipe(Direction &d) {
    for (const int size : kBulkPipeSizes) {
      if (g_grownPipeBytes.fetch_add(size, std::memory_order_relaxed) + size > kGrownPipesBudget) {
        g_grownPipeBytes.fetch_sub(size, std::memory_order_relaxed);
        continue;
      }
      if (::fcntl(d.pipeWrite, F_SETPIPE_SZ, size) > 0) {
        d.grownBytes = size;
        return;
      }
      g_grownPipeBytes.fetch_sub(size, std::memory_order_relaxed);
    }
  }

  static void closePipe(Direction &d) {
    closeFd(d.pipeRead);
    closeFd(d.pipeWrite);
    g_grownPipeBytes.fetch_sub(d.grownBytes, std::memory_order_relaxed);
    d.grownBytes = 0;
  }

  // A pipe for d: an empty one from earlier connections, or a new one.
  bool takePipe(Direction &d) {
    if (!m_pipes.empty()) {
      d.pipeRead = m_pipes.back().first;
      d.pipeWrite = m_pipes.back().second;
      m_pipes.pop_back();
      return true;
    }
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return false;
    d.pipeRead = fds[0];
    d.pipeWrite = fds[1];
    return true;
  }

  // Keeps an empty pipe for the next connection (opening and closing one costs more than the connection's
  // relaying of a short exchange); a pipe that may hold bytes is closed.
  void givePipe(Direction &d) {
    if (d.pipeRead >= 0 && d.held == 0 && d.grownBytes == 0 && m_pipes.size() < kPipesKept) {
      m_pipes.emplace_back(d.pipeRead, d.pipeWrite);
      d.pipeRead = d.pipeWrite = -1;
      return;
    }
    closePipe(d);
  }

  void finish(Connection *c) {
    if (c->dead) return;
    c->dead = true;
    for (Direction *d : {&c->up, &c->down}) {
      if (d->held > 0 || !d->pending.isEmpty()) d->held = 1;  // bytes left behind: the pipe is not reused
      givePipe(*d);
    }
    // Closing removes the sockets from the epoll set.
    closeFd(c->client);
    closeFd(c->upstream);
    m_dead.push_back(c);
    m_live.erase(c);
    m_count->fetch_sub(1, std::memory_order_release);
    m_load.fetch_sub(1, std::memory_order_relaxed);
    if (++m_ended >= kEndedBeforeTrim) m_trimOwed = true;
  }

  // Stop: everything still open is closed.
  void closeAll() {
    const auto guests = m_guests;
    for (Guest *guest : guests) guest->dropAll();
    m_guests.clear();
    for (Connection *c : m_dead) delete c;
    m_dead.clear();
    const auto live = m_live;
    for (Connection *c : live) finish(c);
    for (Connection *c : m_dead) delete c;
    m_dead.clear();
    for (auto &[r, w] : m_pipes) {
      ::close(r);
      ::close(w);
    }
    m_pipes.clear();
  }

  SocketRelay &m_owner;
  TrafficMeter *m_meter;
  std::atomic<int> *m_count;
  int m_index;
  int m_epoll = -1;
  int m_wake = -1;
  std::thread m_thread;
  std::mutex m_mutex;
  std::vector<Incoming> m_incoming;
  std::vector<std::function<void()>> m_tasks;
  bool m_stopping = false;
  std::vector<Guest *> m_guests;
  std::vector<Connection *> m_dead;
  std::unordered_set<Connection *> m_live;
  std::vector<std::pair<int, int>> m_pipes;  // empty pipes kept for the next connections
  std::unique_ptr<char[]> m_scratch;         // the copying directions' bytes on their way through
  int m_ended = 0;
  bool m_trimOwed = false;

 public:
  // Connections this loop relays or has been handed; read by the other loops.
  std::atomic<int> m_load{0};
};

SocketRelay::Loop *SocketRelay::leastLoaded(size_t first) const {
  const size_t count = m_loops.size();
  Loop *pick = nullptr;
  int least = 0;
  for (size_t k = 0; k < count; ++k) {
    Loop *loop = m_loops[(first + k) % count].get();
    const int n = loop->m_load.load(std::memory_order_relaxed);
    if (!pick || n < least) {
      least = n;
      pick = loop;
    }
  }
  return pick;
}

SocketRelay::Loop *SocketRelay::lighterThan(const Loop &loop) const {
  Loop *lightest = leastLoaded(0);
  return lightest->m_load.load(std::memory_order_relaxed) <= loop.m_load.load(std::memory_order_relaxed) - kMoveMargin
             ? lightest
             : nullptr;
}

SocketRelay::SocketRelay(TrafficMeter *meter, int threads) {
  raiseDescriptorLimit();
  const int count = threads > 0 ? threads : qMax(1, QThread::idealThreadCount());
  for (int i = 0; i < count; ++i) m_loops.push_back(std::make_unique<Loop>(*this, meter, &m_connections, i));
}

SocketRelay::~SocketRelay() { stop(); }

int SocketRelay::connectionsOn(int index) const {
  return m_loops.at(static_cast<size_t>(index))->m_load.load(std::memory_order_relaxed);
}

void SocketRelay::add(int client, int upstream, QByteArray toUpstream, QByteArray toClient) {
  if (m_stopped.load(std::memory_order_acquire)) {
    ::close(client);
    ::close(upstream);
    return;
  }
  m_connections.fetch_add(1, std::memory_order_acq_rel);
  // Among equals, the next in turn from where the last pick began, so that an idle relay still spreads its
  // pairs.
  leastLoaded(m_next.fetch_add(1, std::memory_order_relaxed) % m_loops.size())
      ->add(client, upstream, std::move(toUpstream), std::move(toClient));
}

void SocketRelay::stop() {
  if (m_stopped.exchange(true)) return;
  for (auto &loop : m_loops) loop->stop();
}

bool SocketRelay::onEveryLoop(const std::function<void(LoopPort &)> &fn) {
  if (m_stopped.load(std::memory_order_acquire)) return false;
  bool all = true;
  for (auto &loop : m_loops) all = loop->runTask(fn) && all;
  return all;
}

#include "fast_inbound.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <list>

#include "engine_log.h"
#include "socket_address.h"
#include "socket_relay.h"
#include "socks5_codec.h"
#include "traffic_meter.h"
#include "upstream_mark.h"

namespace {
using Clock = std::chrono::steady_clock;

// Holds the greeting and the request (at most 257 and 262 bytes) and whatever the client sent behind them
// in the same packets.
constexpr size_t kHandshakeBuffer = 1024;
// Connections one loop accepts at a time before it lets its other work (and the other loops) go on.
constexpr int kAcceptBatch = 16;
// Out of descriptors (or memory), the listening socket stays readable: a loop stops watching it for this
// long instead of spinning on it.
constexpr std::chrono::milliseconds kAcceptPause{100};

void closeFd(int &fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

void lowDelay(int fd) {
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// A few bytes on a socket whose send buffer is empty: all of them go, or the socket has failed.
bool sendSmall(int fd, const QByteArray &bytes) {
  return ::send(fd, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL) == bytes.size();
}

// The reply code for a connect() that failed with err.
socks5::Reply replyFor(int err) {
  switch (err) {
    case ECONNREFUSED:
      return socks5::Reply::ConnectionRefused;
    case ENETUNREACH:
      return socks5::Reply::NetworkUnreachable;
    case EHOSTUNREACH:
    case ETIMEDOUT:
      return socks5::Reply::HostUnreachable;
    default:
      return socks5::Reply::GeneralFailure;
  }
}
}  // namespace

class FastInbound::Share final : public SocketRelay::Guest, public SocketRelay::Handler {
 public:
  Share(const FastInbound &owner, SocketRelay::LoopPort &port, int listenFd)
      : m_owner(owner), m_port(port), m_listen(listenFd) {}
  ~Share() { dropAll(); }

  bool begin() {
    m_port.addGuest(this);
    return m_port.watch(m_listen, EPOLLIN | EPOLLEXCLUSIVE, this);
  }
  void end() {
    if (m_ended) return;
    m_ended = true;
    if (m_resumeAt == Clock::time_point{}) m_port.unwatch(m_listen);
    dropAll();
    m_port.removeGuest(this);
  }

  // The listening socket is readable.
  void onEvents(uint32_t) override {
    for (int i = 0; i < kAcceptBatch; ++i) {
      const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
          m_port.unwatch(m_listen);
          m_resumeAt = Clock::now() + kAcceptPause;
        }
        return;  // none left, or paused
      }
      auto *h = new Handshake(*this, fd, m_owner.m_ids->fetch_add(1, std::memory_order_relaxed));
      h->begin();
    }
  }

  int turn() override {
    const bool paused = m_resumeAt != Clock::time_point{};
    if (!m_waiting.empty() || paused) {
      const auto now = Clock::now();
      while (!m_waiting.empty() && m_waiting.front()->deadline <= now) m_waiting.front()->timedOut();
      if (paused && m_resumeAt <= now) {
        m_resumeAt = {};
        m_port.watch(m_listen, EPOLLIN | EPOLLEXCLUSIVE, this);
      }
    }
    for (Handshake *h : m_dead) delete h;
    m_dead.clear();
    Clock::time_point next = m_resumeAt;
    if (!m_waiting.empty() && (next == Clock::time_point{} || m_waiting.front()->deadline < next))
      next = m_waiting.front()->deadline;
    if (next == Clock::time_point{}) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
    return static_cast<int>(qMax<qint64>(0, left.count()));
  }

  void dropAll() override {
    while (!m_waiting.empty()) m_waiting.front()->close();
    while (!m_dialing.empty()) m_dialing.front()->close();
    for (Handshake *h : m_dead) delete h;
    m_dead.clear();
  }

 private:
  enum class Phase { Greeting, Request, Dialing, Done };

  // One accepted connection until it is relayed, handed to a session, or closed. Its own events are the
  // client's; the upstream socket's go to `up`.
  class Handshake final : public SocketRelay::Handler {
   public:
    Handshake(Share &share, int client, quint64 id) : m_share(share), m_client(client), m_id(id) {}

    void begin() {
      deadline = Clock::now() + ProxySession::handshakeTimeout();
      m_where = &m_share.m_waiting;
      m_pos = m_where->insert(m_where->end(), this);
      // A program sends its greeting right behind its connect, so it has mostly arrived by the time the
      // connection is accepted: it is read (and answered) now instead of on the loop's next turn, and the
      // socket is watched from then on (watching reports bytes that came meanwhile).
      onEvents(EPOLLIN);
      if (m_phase == Phase::Done || m_clientWatched) return;
      m_clientWatched = m_share.m_port.watch(m_client, EPOLLIN | EPOLLRDHUP, this);
      if (!m_clientWatched) close();
    }

    void onEvents(uint32_t events) override {
      if (m_phase == Phase::Done) return;
      if (m_phase == Phase::Dialing) {
        if (events & (EPOLLERR | EPOLLHUP)) {  // the client has left
          close();
          return;
        }
        readEarly();
        return;
      }
      while (m_length < kHandshakeBuffer) {
        const size_t room = kHandshakeBuffer - m_length;
        const ssize_t n = ::recv(m_client, m_buffer + m_length, room, 0);
        if (n > 0) {
          m_length += static_cast<size_t>(n);
          // Less than there was room for: nothing more has arrived (the descriptor is watched level-
          // triggered, so anything that comes later is another event), and a read would only say so.
          if (static_cast<size_t>(n) < room) break;
          continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
          // The client left part-way through its handshake.
          close();
          return;
        }
        break;
      }
      step();
    }

    // Bytes the client sends before it has its answer are kept (in order, ahead of the rest) while there is
    // room; once the buffer is full or the client has ended its sending, it is not watched until relayed.
    void readEarly() {
      while (m_length < kHandshakeBuffer) {
        const ssize_t n = ::recv(m_client, m_buffer + m_length, kHandshakeBuffer - m_length, 0);
        if (n > 0) {
          m_length += static_cast<size_t>(n);
          continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (n < 0) {
          close();
          return;
        }
        break;  // its end stays readable for the relay
      }
      m_clientWatched = m_share.m_port.rewatch(m_client, 0, this);
      if (!m_clientWatched) close();
    }

    void onUpstreamEvents(uint32_t) {
      if (m_phase != Phase::Dialing) return;
      int err = 0;
      socklen_t len = sizeof err;
      if (::getsockopt(m_upstream, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
      if (err == EINPROGRESS || err == EALREADY) return;
      if (err != 0) {
        failConnect(err);
        return;
      }
      connected();
    }

    void timedOut() {
      if (EngineLog::enabled(EngineLog::Debug))
        EngineLog::debug(QStringLiteral("[%1] inbound/mixed[%2]: handshake not finished in %3 ms, closing")
                             .arg(m_id)
                             .arg(m_share.m_owner.m_context.inboundTag)
                             .arg(ProxySession::handshakeTimeout().count()));
      close();
    }

    // Closes both sides without a word.
    void close() {
      if (m_phase == Phase::Done) return;
      closeFd(m_client);
      closeFd(m_upstream);
      retire();
    }

    Clock::time_point deadline;

   private:
    struct UpSide final : SocketRelay::Handler {
      Handshake *h = nullptr;
      void onEvents(uint32_t events) override { h->onUpstreamEvents(events); }
    };

    const SessionContext &ctx() const { return m_share.m_owner.m_context; }
    QByteArrayView bytes() const { return QByteArrayView(m_buffer, static_cast<qsizetype>(m_length)); }
    void consume(qsizetype n) {
      std::memmove(m_buffer, m_buffer + n, m_length - static_cast<size_t>(n));
      m_length -= static_cast<size_t>(n);
    }

    // Off the lists and into the loop's dead list; deleted on the loop's next turn.
    void retire() {
      m_phase = Phase::Done;
      if (m_where) m_where->erase(m_pos);
      m_where = nullptr;
      m_share.m_dead.push_back(this);
    }

    void step() {
      if (m_phase == Phase::Greeting) {
        if (m_length == 0) return;
        const auto first = static_cast<quint8>(m_buffer[0]);
        if (first != quint8(socks5::Version::Socks5)) {
          if (std::isalpha(first)) {  // an HTTP method's first letter: the sessions read HTTP
            handOff(false);
            return;
          }
          if (EngineLog::enabled(EngineLog::Debug))
            EngineLog::debug(QStringLiteral("[%1] inbound/mixed[%2]: unknown protocol, closing")
                                 .arg(m_id)
                                 .arg(ctx().inboundTag));
          close();
          return;
        }
        const auto greeting = socks5::parseGreeting(bytes());
        if (greeting.status == ParseStatus::NeedMore) return tooLong();
        consume(greeting.consumed);
        // A greeting the engine cannot read gets the same answer as one offering nothing it accepts.
        const socks5::Method method = greeting.status == ParseStatus::Parsed
                                          ? socks5::chooseMethod(greeting.value)
                                          : socks5::Method::NoAcceptable;
        if (!sendSmall(m_client, socks5::methodChoice(method)) || method == socks5::Method::NoAcceptable) {
          close();
          return;
        }
        m_phase = Phase::Request;
      }
      if (m_phase != Phase::Request) return;
      const auto request = socks5::parseRequest(bytes());
      if (request.status == ParseStatus::NeedMore) return tooLong();
      if (request.status == ParseStatus::Malformed) {
        if (EngineLog::enabled(EngineLog::Debug))
          EngineLog::debug(
              QStringLiteral("[%1] inbound/mixed[%2]: %3").arg(m_id).arg(ctx().inboundTag, request.reason));
        answerAndClose(request.answer);
        return;
      }
      const Destination &dest = request.value.destination;
      if (request.value.command != socks5::Command::Connect || dest.address.isNull()) {
        handOff(true);  // BIND and unknown commands are refused there, UDP ASSOCIATE carried, names resolved
        return;
      }
      const Router::Step route = ctx().router->evaluate(dest, 0);
      if (route.kind == Router::Step::Resolve) {
        handOff(true);
        return;
      }
      if (route.kind == Router::Step::Reject) {
        m_dest = dest;
        fail(socks5::Reply::NotAllowed, QStringLiteral("rejected by rule"));
        return;
      }
      const OutboundConfig *outbound = ctx().config->outbound(route.outbound);
      if (!outbound) {
        m_dest = dest;
        fail(socks5::Reply::GeneralFailure, QStringLiteral("no outbound %1").arg(route.outbound));
        return;
      }
      const bool direct = outbound->type == QLatin1String("direct");
      if (!direct && outbound->type != QLatin1String("block")) {
        handOff(true);  // through a node: the sessions speak its protocol
        return;
      }
      m_dest = dest;
      consume(request.consumed);
      if (EngineLog::enabled(EngineLog::Debug))
        EngineLog::debug(QStringLiteral("[%1] inbound/mixed[%2]: connection to %3 via %4[%5]")
                             .arg(m_id)
                             .arg(ctx().inboundTag, m_dest.authority(), outbound->type, outbound->tag));
      if (!direct) {
        fail(socks5::Reply::NotAllowed, QStringLiteral("blocked"));
        return;
      }
      dial();
    }

    // Still not whole with the buffer full: no greeting or request is that long.
    void tooLong() {
      if (m_length == kHandshakeBuffer) close();
    }

    void handOff(bool greeted) {
      if (m_clientWatched) m_share.m_port.unwatch(m_client);
      HandOff off;
      off.descriptor = m_client;
      off.id = m_id;
      off.bytes = QByteArray(m_buffer, static_cast<qsizetype>(m_length));
      off.greeted = greeted;
      off.remaining = qMax(std::chrono::milliseconds(1),
                           std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()));
      m_client = -1;
      retire();
      m_share.m_owner.m_slow(std::move(off));
    }

    void dial() {
      const bool v6 = m_dest.address.protocol() == QAbstractSocket::IPv6Protocol;
      sockaddr_storage addr;
      const socklen_t addrLen = SocketAddress::fromDestination(m_dest, &addr);
      m_upstream = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (m_upstream < 0) {
        fail(socks5::Reply::GeneralFailure, QString::fromLocal8Bit(std::strerror(errno)));
        return;
      }
      UpstreamMark::applyToDescriptor(m_upstream);
      lowDelay(m_upstream);
      // The client has said where it wants to go; what follows is the engine's own work, not timed.
      m_where->erase(m_pos);
      m_where = &m_share.m_dialing;
      m_pos = m_where->insert(m_where->end(), this);
      m_phase = Phase::Dialing;
      m_up.h = this;
      if (::connect(m_upstream, reinterpret_cast<sockaddr *>(&addr), addrLen) == 0) {
        connected();
        return;
      }
      if (errno != EINPROGRESS) {
        failConnect(errno);
        return;
      }
      // Over loopback the kernel has usually finished the connection's handshake by now: no need to wait
      // for the event (a socket still connecting has no peer name yet).
      sockaddr_storage peer{};
      socklen_t peerLen = sizeof peer;
      if (::getpeername(m_upstream, reinterpret_cast<sockaddr *>(&peer), &peerLen) == 0) {
        connected();
        return;
      }
      m_upstreamWatched = m_share.m_port.watch(m_upstream, EPOLLOUT, &m_up);
      if (!m_upstreamWatched) close();
    }

    void connected() {
      // Bytes the client sent right behind its request go first; the relay counts only what it reads.
      QByteArray early(m_buffer, static_cast<qsizetype>(m_length));
      if (!early.isEmpty()) ctx().meter->addUp(early.size());
      const int client = m_client, upstream = m_upstream;
      m_client = m_upstream = -1;
      retire();
      m_share.m_port.relayHere(client, upstream, std::move(early), socks5::reply(socks5::Reply::Succeeded),
                               m_clientWatched, m_upstreamWatched);
    }

    void failConnect(int err) { fail(replyFor(err), QString::fromLocal8Bit(std::strerror(err))); }

    void fail(socks5::Reply code, const QString &reason) {
      if (EngineLog::enabled(EngineLog::Debug))
        EngineLog::debug(QStringLiteral("[%1] inbound/mixed[%2]: %3: %4")
                             .arg(m_id)
                             .arg(ctx().inboundTag, m_dest.authority(), reason));
      closeFd(m_upstream);
      answerAndClose(code);
    }

    void answerAndClose(socks5::Reply code) {
      sendSmall(m_client, socks5::reply(code));
      close();
    }

    Share &m_share;
    int m_client;
    int m_upstream = -1;
    quint64 m_id;
    Phase m_phase = Phase::Greeting;
    bool m_clientWatched = false;  // from the end of begin() on
    bool m_upstreamWatched = false;
    UpSide m_up;
    Destination m_dest;
    std::list<Handshake *> *m_where = nullptr;
    std::list<Handshake *>::iterator m_pos;
    size_t m_length = 0;
    char m_buffer[kHandshakeBuffer];
  };

  const FastInbound &m_owner;
  SocketRelay::LoopPort &m_port;
  int m_listen;
  bool m_ended = false;
  Clock::time_point m_resumeAt{};  // set while accepting is paused
  // In the order they were accepted, so in the order of their deadlines.
  std::list<Handshake *> m_waiting;
  std::list<Handshake *> m_dialing;
  std::vector<Handshake *> m_dead;
};

FastInbound::FastInbound(const SessionContext &context, std::atomic<quint64> *ids, SlowPath slow)
    : m_context(context), m_ids(ids), m_slow(std::move(slow)) {}

FastInbound::~FastInbound() { stop(); }

bool FastInbound::start(int listenFd) {
  // Accepted sockets take this from the listening one (as the sessions' sockets would ask for it anyway):
  // one system call less per connection.
  lowDelay(listenFd);
  SocketRelay *relay = m_context.relay;
  m_shares.resize(static_cast<size_t>(relay->threadCount()));
  bool ok = true;
  const bool ran = relay->onEveryLoop([&](SocketRelay::LoopPort &port) {
    auto share = std::make_unique<Share>(*this, port, listenFd);
    ok = share->begin() && ok;
    m_shares[static_cast<size_t>(port.index())] = std::move(share);
  });
  if (!ran || !ok) {
    stop();
    return false;
  }
  return true;
}

void FastInbound::stop() {
  if (m_stopped) return;
  m_stopped = true;
  // After the relay's own stop, its loops have dropped everything already and ended.
  m_context.relay->onEveryLoop([this](SocketRelay::LoopPort &port) {
    if (auto &share = m_shares[static_cast<size_t>(port.index())]) share->end();
  });
  m_shares.clear();
}

/*
 * Receives UDP that TPROXY redirects to two transparent loopback listeners, one IPv4 and one IPv6,
 * and relays each flow through an outbound. onReadable() reads each datagram with its original
 * destination and passes it to accept(). accept() keys flows by source and destination, asks the
 * router for an outbound, and opens a reply socket bound to that destination plus a
 * UdpAssociation. answer() sends replies to the program from the reply socket, so they appear to
 * come from the destination. drop() tears down a flow when its association closes, and close()
 * drops every flow and both listeners.
 */
#include "udp_capture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine_log.h"
#include "traffic_meter.h"
#include "socket_address.h"
#include "udp_association.h"
#include "upstream_mark.h"

namespace {
// Far more than a machine's games and tools hold at once; past it new flows are dropped until old ones idle.
constexpr qsizetype kMaxFlows = 4096;

// Must run right after the failing call, before anything else can change errno.
QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The same mapped-IPv4 unwrapping as the association's, so answer() compares addresses of the same
// form.
QHostAddress plain(const QHostAddress &address) {
  bool isV4 = false;
  const quint32 v4 = address.toIPv4Address(&isV4);
  return isV4 ? QHostAddress(v4) : address;
}

// A transparent socket: it may bind an address that is not this machine's (the destination a program sent
// to) and receive what TPROXY hands it.
int transparentSocket(bool v6, QString *error) {
  // Non-blocking, so recvmsg returns at once when nothing is pending. The IPv6 socket is
  // IPv6-only, leaving IPv4 to the IPv4 socket. SO_REUSEADDR lets a reply socket bind a
  // destination address and port that another flow's socket already holds.
  const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  const int on = 1;
  if (fd < 0 ||
      (v6 ? ::setsockopt(fd, SOL_IPV6, IPV6_TRANSPARENT, &on, sizeof on) != 0 ||
                ::setsockopt(fd, SOL_IPV6, IPV6_V6ONLY, &on, sizeof on) != 0
          : ::setsockopt(fd, SOL_IP, IP_TRANSPARENT, &on, sizeof on) != 0) ||
      ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
    *error = errnoText();
    // On any failure the descriptor is closed and -1 is returned, with the errno text in *error.
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}
}  // namespace

// One per source and destination pair; owned by m_flows and freed in drop().
struct UdpCapture::Flow {
  quint64 id = 0;
  Key key;
  Destination source;
  Destination destination;
  QString outbound;
  UdpAssociation *association = nullptr;
  int replyFd = -1;  // bound to the destination, sends to the program
};

UdpCapture::UdpCapture(const SessionContext &context, QObject *parent) : QObject(parent), m_ctx(context) {}

UdpCapture::~UdpCapture() { close(); }

// Index 0 is IPv4 and index 1 is IPv6. Each listener asks for the original destination of every
// datagram, binds loopback with port 0, and reads back the chosen port. A failing IPv6 listener
// only logs and leaves IPv4 working; a failing IPv4 listener returns false before IPv6 is tried.
bool UdpCapture::listen(QString *error) {
  for (int index = 0; index < 2; ++index) {
    const bool v6 = index == 1;
    QString reason;
    int fd = transparentSocket(v6, &reason);
    const int on = 1;
    if (fd >= 0 && (v6 ? ::setsockopt(fd, SOL_IPV6, IPV6_RECVORIGDSTADDR, &on, sizeof on)
                       : ::setsockopt(fd, SOL_IP, IP_RECVORIGDSTADDR, &on, sizeof on)) != 0)
      reason = errnoText();
    Destination loopback;
    loopback.address = v6 ? QHostAddress(QHostAddress::LocalHostIPv6) : QHostAddress(QHostAddress::LocalHost);
    sockaddr_storage local{};
    socklen_t length = SocketAddress::fromDestination(loopback, &local);
    if (fd < 0 || !reason.isEmpty() || ::bind(fd, reinterpret_cast<sockaddr *>(&local), length) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) != 0) {
      if (reason.isEmpty()) reason = errnoText();
      if (fd >= 0) ::close(fd);
      if (v6) {
        EngineLog::info(QStringLiteral("inbound/capture[%1]: no IPv6 UDP (%2): IPv6 UDP stays refused")
                            .arg(m_ctx.inboundTag, reason));
        return true;
      }
      *error = QStringLiteral("cannot open the transparent UDP socket: %1").arg(reason);
      return false;
    }
    m_fd[index] = fd;
    // Kept so onReadable() can recognise datagrams addressed to the listeners themselves.
    m_port[index] = SocketAddress::toDestination(local).port;
    m_notifier[index] = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier[index], &QSocketNotifier::activated, this, [this, index] { onReadable(index); });
  }
  return true;
}

void UdpCapture::close() {
  // Keys are copied first because drop() removes entries from m_flows while the loop runs.
  const auto keys = m_flows.keys();
  for (const Key &key : keys) drop(key);
  for (int index = 0; index < 2; ++index) {
    delete m_notifier[index];
    m_notifier[index] = nullptr;
    if (m_fd[index] >= 0) ::close(m_fd[index]);
    m_fd[index] = -1;
  }
}

void UdpCapture::onReadable(int index) {
  // Reads at most 256 datagrams per notification so one busy sender cannot hold the event loop;
  // anything left raises the notifier again. The buffer fits the largest UDP payload, and the
  // control buffer fits one original address.
  char payload[65536];
  char control[CMSG_SPACE(sizeof(sockaddr_in6))];
  for (int i = 0; i < 256 && m_fd[index] >= 0; ++i) {
    sockaddr_storage from{};
    iovec io{payload, sizeof payload};
    msghdr message{};
    message.msg_name = &from;
    message.msg_namelen = sizeof from;
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t n = ::recvmsg(m_fd[index], &message, MSG_DONTWAIT);
    // Any error, including having nothing left to read, ends this round.
    if (n < 0) return;
    sockaddr_storage original{};
    bool known = false;
    for (cmsghdr *c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
      if ((c->cmsg_level == SOL_IP && c->cmsg_type == IP_ORIGDSTADDR) ||
          (c->cmsg_level == SOL_IPV6 && c->cmsg_type == IPV6_ORIGDSTADDR)) {
        // Copies no more than both the option data and the storage can hold.
        std::memcpy(&original, CMSG_DATA(c), std::min<size_t>(c->cmsg_len - CMSG_LEN(0), sizeof original));
        known = true;
      }
    }
    // Without the original destination there is nowhere to relay it.
    if (!known) continue;
    const Destination destination = SocketAddress::toDestination(original);
    // A program that sent to a listener itself has no other destination.
    if (destination.address.isLoopback() && (destination.port == m_port[0] || destination.port == m_port[1]))
      continue;
    accept(SocketAddress::toDestination(from), destination, QByteArray(payload, static_cast<qsizetype>(n)));
  }
}

// The first datagram of a new pair creates the flow. It is dropped when kMaxFlows flows exist, the
// router rejects it, the outbound cannot carry UDP, or the reply socket cannot bind; the next
// datagram tries again.
void UdpCapture::accept(const Destination &source, const Destination &destination, const QByteArray &payload) {
  const Key key{source.authority(), destination.authority()};
  Flow *flow = m_flows.value(key);
  if (!flow) {
    const QString where = QStringLiteral("inbound/capture[%1]: UDP").arg(m_ctx.inboundTag);
    if (m_flows.size() >= kMaxFlows) {
      EngineLog::debug(QStringLiteral("%1: %2 dropped: %3 flows open").arg(where, destination.authority()).arg(kMaxFlows));
      return;
    }
    const quint64 id = m_nextId++;
    const Router::Step step = m_ctx.router->evaluate(destination, 0);
    if (step.kind == Router::Step::Reject) {
      EngineLog::debug(QStringLiteral("[%1] %2: %3 rejected by the rules").arg(id).arg(where, destination.authority()));
      return;
    }
    const OutboundConfig *outbound = m_ctx.config->outbound(step.outbound);
    if (!outbound || !UdpAssociation::carriesUdp(*outbound)) {
      EngineLog::debug(QStringLiteral("[%1] %2: %3 dropped: outbound %4 does not carry UDP")
                           .arg(id)
                           .arg(where, destination.authority(), step.outbound));
      return;
    }
    QString error;
    const int replyFd =
        transparentSocket(destination.address.protocol() == QAbstractSocket::IPv6Protocol, &error);
    sockaddr_storage bound{};
    const socklen_t boundLength = SocketAddress::fromDestination(destination, &bound);
    if (replyFd < 0 || ::bind(replyFd, reinterpret_cast<const sockaddr *>(&bound), boundLength) != 0) {
      if (error.isEmpty()) error = errnoText();
      EngineLog::warn(QStringLiteral("[%1] %2: cannot answer from %3: %4").arg(id).arg(where, destination.authority(), error));
      if (replyFd >= 0) ::close(replyFd);
      return;
    }
    // The answers are the engine's own packets: never captured again.
    UpstreamMark::applyToDescriptor(replyFd);
    // The flow is inserted before its association opens, so the closed handler's drop(key) always
    // finds it.
    flow = new Flow{id, key, source, destination, outbound->tag, nullptr, replyFd};
    m_flows.insert(key, flow);
    EngineLog::info(QStringLiteral("[%1] %2: %3 -> %4 via %5[%6]")
                        .arg(id)
                        .arg(where, source.authority(), destination.authority(), outbound->type, outbound->tag));
    // Parented to this capture; drop() schedules its deletion.
    flow->association = UdpAssociation::open(*outbound, this);
    connect(flow->association, &UdpAssociation::datagram, this,
            [this, flow](const Destination &from, const QByteArray &data) { answer(flow, from, data); });
    // The handler captures the key, not the flow pointer, so a repeated drop finds nothing and
    // returns.
    connect(flow->association, &UdpAssociation::closed, this, [this, key] { drop(key); });
  }
  // Counted when handed over, even if the association later queues or drops it.
  m_ctx.meter->addUp(payload.size());
  flow->association->sendTo(destination, payload);
}

void UdpCapture::answer(Flow *flow, const Destination &from, const QByteArray &payload) {
  // Only answers from the flow's exact destination address and port pass, so the program hears
  // only from where it sent.
  if (!from.domain.isEmpty() || plain(from.address) != flow->destination.address ||
      from.port != flow->destination.port) {
    EngineLog::debug(QStringLiteral("[%1] inbound/capture[%2]: UDP answer from %3 dropped: not the flow's destination")
                         .arg(flow->id)
                         .arg(m_ctx.inboundTag, from.authority()));
    return;
  }
  sockaddr_storage to{};
  const socklen_t toLength = SocketAddress::fromDestination(flow->source, &to);
  // Sent from the socket bound to the destination, so the program receives it with that source
  // address and port.
  if (::sendto(flow->replyFd, payload.constData(), static_cast<size_t>(payload.size()), 0,
               reinterpret_cast<const sockaddr *>(&to), toLength) >= 0)
    m_ctx.meter->addDown(payload.size());
  else
    EngineLog::debug(QStringLiteral("[%1] inbound/capture[%2]: UDP answer to %3 lost: %4")
                         .arg(flow->id)
                         .arg(m_ctx.inboundTag, flow->source.authority(), errnoText()));
}

void UdpCapture::drop(const Key &key) {
  Flow *flow = m_flows.take(key);
  if (!flow) return;
  EngineLog::debug(QStringLiteral("[%1] inbound/capture[%2]: UDP %3 closed")
                       .arg(flow->id)
                       .arg(m_ctx.inboundTag, flow->destination.authority()));
  // Signals are disconnected first so that close() emitting closed() cannot re-enter drop().
  // deleteLater is used because drop() may run inside that association's own signal.
  flow->association->disconnect(this);
  flow->association->close();
  flow->association->deleteLater();
  ::close(flow->replyFd);
  delete flow;
}

#include "udp_capture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine_log.h"
#include "traffic_meter.h"
#include "udp_association.h"
#include "upstream_mark.h"

namespace {
// Far more than a machine's games and tools hold at once; past it new flows are dropped until old ones idle.
constexpr qsizetype kMaxFlows = 4096;

QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

Destination fromSockaddr(const sockaddr_in &a) {
  Destination d;
  d.address = QHostAddress(ntohl(a.sin_addr.s_addr));
  d.port = ntohs(a.sin_port);
  return d;
}

sockaddr_in toSockaddr(const Destination &d) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(d.address.toIPv4Address());
  a.sin_port = htons(d.port);
  return a;
}

// A transparent socket: it may bind an address that is not this machine's (the destination a program sent
// to) and receive what TPROXY hands it.
int transparentSocket(QString *error) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  const int on = 1;
  if (fd < 0 || ::setsockopt(fd, SOL_IP, IP_TRANSPARENT, &on, sizeof on) != 0 ||
      ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
    *error = errnoText();
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}
}  // namespace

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

bool UdpCapture::listen(QString *error) {
  m_fd = transparentSocket(error);
  const int on = 1;
  if (m_fd >= 0 && ::setsockopt(m_fd, SOL_IP, IP_RECVORIGDSTADDR, &on, sizeof on) != 0) *error = errnoText();
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof local;
  if (m_fd < 0 || !error->isEmpty() || ::bind(m_fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0 ||
      ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&local), &length) != 0) {
    if (error->isEmpty()) *error = errnoText();
    *error = QStringLiteral("cannot open the transparent UDP socket: %1").arg(*error);
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    return false;
  }
  m_port = ntohs(local.sin_port);
  m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, &UdpCapture::onReadable);
  return true;
}

void UdpCapture::close() {
  const auto keys = m_flows.keys();
  for (const Key &key : keys) drop(key);
  if (m_notifier) {
    m_notifier->setEnabled(false);
    delete m_notifier;
    m_notifier = nullptr;
  }
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

void UdpCapture::onReadable() {
  char payload[65536];
  char control[CMSG_SPACE(sizeof(sockaddr_in))];
  for (int i = 0; i < 256 && m_fd >= 0; ++i) {
    sockaddr_in from{};
    iovec io{payload, sizeof payload};
    msghdr message{};
    message.msg_name = &from;
    message.msg_namelen = sizeof from;
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t n = ::recvmsg(m_fd, &message, MSG_DONTWAIT);
    if (n < 0) return;
    const sockaddr_in *original = nullptr;
    for (cmsghdr *c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
      if (c->cmsg_level == SOL_IP && c->cmsg_type == IP_ORIGDSTADDR)
        original = reinterpret_cast<const sockaddr_in *>(CMSG_DATA(c));
    if (!original || from.sin_family != AF_INET) continue;
    const Destination destination = fromSockaddr(*original);
    // A program that sent to the listener itself has no other destination.
    if (destination.address.isLoopback() && destination.port == m_port) continue;
    accept(fromSockaddr(from), destination, QByteArray(payload, static_cast<qsizetype>(n)));
  }
}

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
    const int replyFd = transparentSocket(&error);
    const sockaddr_in bound = toSockaddr(destination);
    if (replyFd < 0 || ::bind(replyFd, reinterpret_cast<const sockaddr *>(&bound), sizeof bound) != 0) {
      if (error.isEmpty()) error = errnoText();
      EngineLog::warn(QStringLiteral("[%1] %2: cannot answer from %3: %4").arg(id).arg(where, destination.authority(), error));
      if (replyFd >= 0) ::close(replyFd);
      return;
    }
    // The answers are the engine's own packets: never captured again.
    UpstreamMark::applyToDescriptor(replyFd);
    flow = new Flow{id, key, source, destination, outbound->tag, nullptr, replyFd};
    m_flows.insert(key, flow);
    EngineLog::info(QStringLiteral("[%1] %2: %3 -> %4 via %5[%6]")
                        .arg(id)
                        .arg(where, source.authority(), destination.authority(), outbound->type, outbound->tag));
    flow->association = UdpAssociation::open(*outbound, this);
    connect(flow->association, &UdpAssociation::datagram, this,
            [this, flow](const Destination &from, const QByteArray &data) { answer(flow, from, data); });
    connect(flow->association, &UdpAssociation::closed, this, [this, key] { drop(key); });
  }
  m_ctx.meter->addUp(payload.size());
  flow->association->sendTo(destination, payload);
}

void UdpCapture::answer(Flow *flow, const Destination &from, const QByteArray &payload) {
  bool isV4 = false;
  const quint32 v4 = from.address.toIPv4Address(&isV4);
  if (!from.domain.isEmpty() || !isV4 || QHostAddress(v4) != flow->destination.address ||
      from.port != flow->destination.port) {
    EngineLog::debug(QStringLiteral("[%1] inbound/capture[%2]: UDP answer from %3 dropped: not the flow's destination")
                         .arg(flow->id)
                         .arg(m_ctx.inboundTag, from.authority()));
    return;
  }
  const sockaddr_in to = toSockaddr(flow->source);
  if (::sendto(flow->replyFd, payload.constData(), static_cast<size_t>(payload.size()), 0,
               reinterpret_cast<const sockaddr *>(&to), sizeof to) >= 0)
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
  flow->association->disconnect(this);
  flow->association->close();
  flow->association->deleteLater();
  ::close(flow->replyFd);
  delete flow;
}

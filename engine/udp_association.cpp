/*
 * Implements the association's life. open() builds it and start() picks a path by outbound type: a
 * bound dual-stack socket for direct, or a SOCKS5 control handshake driven by onControlData() and
 * controlStep() for socks. Both paths end in becomeReady(), which flushes datagrams that sendTo()
 * queued while Opening. Outgoing datagrams go through sendNow(), either wrapped in a SOCKS5 header
 * to the relay or written directly after an optional name lookup cached in m_resolved.
 * onUdpReadable() filters incoming datagrams by sender and emits datagram(). Failures go through
 * fail(), which emits failed() and then close(); close() acts once and emits closed().
 */
#include "udp_association.h"

#include "upstream_mark.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QUdpSocket>

#include "engine_log.h"
#include "socks5_codec.h"

namespace {
// Used by idleTimeout() when the environment gives no positive value.
constexpr std::chrono::milliseconds kIdleTimeout = std::chrono::seconds(60);
// The node has this long to answer the greeting, the password and the UDP ASSOCIATE request.
constexpr std::chrono::milliseconds kHandshakeTimeout = std::chrono::seconds(10);
// Cap for each queue: datagrams sent before ready(), and datagrams waiting on one name lookup;
// extras are silently dropped.
constexpr qsizetype kMaxWaiting = 64;
// Names being resolved at once in a direct association; a datagram to a further new name is
// dropped, not queued.
constexpr qsizetype kMaxLookups = 64;
// Far more peers than a game or a resolver talks to; past it the list starts again rather than grow.
constexpr qsizetype kMaxPeers = 4096;

// An IPv4 peer seen through a dual-stack socket arrives as ::ffff:a.b.c.d; the rest of the engine and the
// SOCKS5 headers want it as the IPv4 address it is.
QHostAddress plain(const QHostAddress &address) {
  bool isV4 = false;
  const quint32 v4 = address.toIPv4Address(&isV4);
  return isV4 ? QHostAddress(v4) : address;
}

// Any of these in a bound reply means the node named no usable relay address.
bool isUnspecified(const QHostAddress &a) {
  return a.isNull() || a == QHostAddress::AnyIPv4 || a == QHostAddress::AnyIPv6 || a == QHostAddress::Any;
}
}  // namespace

// start() reports failures and direct readiness only through zero-time timers, so the returned
// object is still live and silent when the caller connects its signals.
UdpAssociation *UdpAssociation::open(const OutboundConfig &outbound, QObject *parent) {
  auto *association = new UdpAssociation(outbound, parent);
  association->start();
  return association;
}

// Must agree with start(): these two types are the only ones it opens; any other fails.
bool UdpAssociation::carriesUdp(const OutboundConfig &outbound) {
  return outbound.type == QLatin1String("direct") || outbound.type == QLatin1String("socks");
}

std::chrono::milliseconds UdpAssociation::idleTimeout() {
  // Read once per process, because the static lambda runs only on the first call. A value that
  // does not parse, or is zero or negative, falls back to 60 s; for example, 500 gives 500 ms.
  static const std::chrono::milliseconds timeout = [] {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("BREVANE_ENGINE_UDP_IDLE_TIMEOUT_MS", &ok);
    return ok && ms > 0 ? std::chrono::milliseconds(ms) : kIdleTimeout;
  }();
  return timeout;
}

// Both timers are single-shot. touch() restarts m_idle on traffic, and only startSocks() starts
// m_handshake.
UdpAssociation::UdpAssociation(const OutboundConfig &outbound, QObject *parent)
    : QObject(parent), m_outbound(outbound) {
  m_idle.setSingleShot(true);
  connect(&m_idle, &QTimer::timeout, this, [this] {
    EngineLog::debug(
        QStringLiteral("%1: UDP idle for %2 ms, closing").arg(where()).arg(idleTimeout().count()));
    close();
  });
  m_handshake.setSingleShot(true);
  connect(&m_handshake, &QTimer::timeout, this, [this] {
    fail(QStringLiteral("no answer to UDP ASSOCIATE in %1 ms").arg(kHandshakeTimeout.count()));
  });
}

// Closed is set first so the socket handlers, which check it, do nothing. Pending lookups are
// aborted so their callbacks never reach a destroyed object. The control socket is disconnected
// before abort() so its signals cannot call fail().
UdpAssociation::~UdpAssociation() {
  // Nothing is reported from a destructor: the owner is letting go.
  m_state = State::Closed;
  for (const int id : std::as_const(m_lookupIds)) QHostInfo::abortHostLookup(id);
  if (m_tcp) {
    m_tcp->disconnect(this);
    m_tcp->abort();
  }
}

// Log prefix, for example outbound/socks[proxy1].
QString UdpAssociation::where() const {
  return QStringLiteral("outbound/%1[%2]").arg(m_outbound.type, m_outbound.tag);
}

void UdpAssociation::start() {
  if (m_outbound.type == QLatin1String("direct")) {
    startDirect();
  } else if (m_outbound.type == QLatin1String("socks")) {
    startSocks();
  } else {
    const QString reason = m_outbound.type == QLatin1String("block")
                               ? QStringLiteral("blocked")
                               : QStringLiteral("outbound type %1 cannot carry UDP").arg(m_outbound.type);
    // Deferred so failed() and closed() arrive after open() has returned.
    QTimer::singleShot(0, this, [this, reason] { fail(reason); });
  }
}

// If binding the dual-stack wildcard fails, an IPv4-only wildcard is tried before giving up; port
// 0 lets the system choose.
void UdpAssociation::startDirect() {
  m_udp = new QUdpSocket(this);
  m_udp->setProxy(QNetworkProxy::NoProxy);
  // Dual-stack, so one socket reaches IPv4 and IPv6 destinations alike.
  if (!m_udp->bind(QHostAddress::Any, 0) && !m_udp->bind(QHostAddress::AnyIPv4, 0)) {
    const QString reason = QStringLiteral("cannot open a UDP socket: %1").arg(m_udp->errorString());
    QTimer::singleShot(0, this, [this, reason] { fail(reason); });
    return;
  }
  // The engine's own datagrams are never captured again by the system-wide mode.
  UpstreamMark::applyToDescriptor(static_cast<int>(m_udp->socketDescriptor()));
  connect(m_udp, &QUdpSocket::readyRead, this, &UdpAssociation::onUdpReadable);
  // Readiness is deferred too, so ready() is never emitted inside open().
  QTimer::singleShot(0, this, &UdpAssociation::becomeReady);
}

// The handshake timer starts before the connect, so it covers the TCP connection as well as the
// three exchanges.
void UdpAssociation::startSocks() {
  m_tcp = new QTcpSocket(this);
  m_tcp->setProxy(QNetworkProxy::NoProxy);
  connect(m_tcp, &QTcpSocket::connected, this, [this] {
    m_control = Control::Greeting;
    // Authentication by user name and password is offered only when a user name is configured.
    m_tcp->write(socks5::greeting(!m_outbound.username.isEmpty()));
  });
  connect(m_tcp, &QTcpSocket::readyRead, this, &UdpAssociation::onControlData);
  // The association lasts as long as its control connection.
  connect(m_tcp, &QTcpSocket::disconnected, this, [this] {
    if (m_state != State::Closed) fail(QStringLiteral("control connection closed by the node"));
  });
  connect(m_tcp, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
    // An error may follow a disconnect or come after close(). The Closed check and the m_tcp
    // pointer check keep this to a single report.
    if (m_state != State::Closed && m_tcp)
      fail(QStringLiteral("control connection: %1").arg(m_tcp->errorString()));
  });
  m_handshake.start(kHandshakeTimeout);
  UpstreamMark::apply(m_tcp, QHostAddress(m_outbound.server));
  m_tcp->connectToHost(m_outbound.server, m_outbound.serverPort);
}

// Bytes accumulate because a reply may arrive split, or several may arrive together. controlStep()
// repeats until it needs more bytes or the association has closed.
void UdpAssociation::onControlData() {
  if (!m_tcp || m_state == State::Closed) return;
  m_controlIn += m_tcp->readAll();
  if (m_control == Control::Done) {
    m_controlIn.clear();  // nothing more is expected on the control connection
    return;
  }
  while (m_state != State::Closed && controlStep()) {
  }
}

// Each case parses from the front of m_controlIn and removes what it consumed. It returns true
// when the next stage may already have its bytes buffered.
bool UdpAssociation::controlStep() {
  switch (m_control) {
    case Control::Greeting: {
      const auto choice = socks5::parseMethodChoice(m_controlIn);
      if (choice.status == ParseStatus::NeedMore) return false;
      if (choice.status == ParseStatus::Malformed) {
        fail(choice.reason);
        return false;
      }
      m_controlIn.remove(0, choice.consumed);
      // Password authentication is followed only when credentials are configured. If the node
      // picks it without a configured user name, the association fails below.
      if (choice.value == socks5::Method::UserPassword && !m_outbound.username.isEmpty()) {
        m_tcp->write(socks5::passwordRequest(m_outbound.username, m_outbound.password));
        m_control = Control::Auth;
      } else if (choice.value == socks5::Method::NoAuthentication) {
        m_tcp->write(socks5::udpAssociateRequest(Destination{}));
        m_control = Control::Associate;
      } else {
        fail(QStringLiteral("proxy refused every authentication method"));
        return false;
      }
      return true;
    }
    case Control::Auth: {
      const auto status = socks5::parsePasswordStatus(m_controlIn);
      if (status.status == ParseStatus::NeedMore) return false;
      // Any result that is not NeedMore and has a false value counts as a refusal.
      if (!status.value) {
        fail(QStringLiteral("proxy refused the user name or password"));
        return false;
      }
      m_controlIn.remove(0, status.consumed);
      // Where our datagrams will come from is not known before the socket exists, and a node behind
      // address translation would see another one anyway: 0.0.0.0:0 leaves it to the node.
      m_tcp->write(socks5::udpAssociateRequest(Destination{}));
      m_control = Control::Associate;
      return true;
    }
    case Control::Associate: {
      const auto reply = socks5::parseBoundReply(m_controlIn);
      if (reply.status == ParseStatus::NeedMore) return false;
      if (reply.status == ParseStatus::Malformed) {
        fail(QStringLiteral("malformed proxy reply"));
        return false;
      }
      m_controlIn.remove(0, reply.consumed);
      // Any code other than Succeeded ends the association, with the numeric code in the reason.
      if (reply.value.code != socks5::Reply::Succeeded) {
        fail(QStringLiteral("proxy answered %1 to UDP ASSOCIATE").arg(quint8(reply.value.code)));
        return false;
      }
      // A relay on the wildcard address (or named by a name) is reached where the control connection goes.
      const Destination &bound = reply.value.bound;
      m_relayAddress = bound.domain.isEmpty() && !isUnspecified(bound.address) ? plain(bound.address)
                                                                               : plain(m_tcp->peerAddress());
      m_relayPort = bound.port;
      // Port 0 cannot be written to, so the association ends.
      if (m_relayPort == 0) {
        fail(QStringLiteral("proxy named no UDP relay port"));
        return false;
      }
      m_udp = new QUdpSocket(this);
      m_udp->setProxy(QNetworkProxy::NoProxy);
      // From the address the control connection uses, so a node that checks the source sees the same one.
      if (!m_udp->bind(plain(m_tcp->localAddress()), 0)) {
        fail(QStringLiteral("cannot open a UDP socket: %1").arg(m_udp->errorString()));
        return false;
      }
      UpstreamMark::applyToDescriptor(static_cast<int>(m_udp->socketDescriptor()));
      connect(m_udp, &QUdpSocket::readyRead, this, &UdpAssociation::onUdpReadable);
      // Done makes onControlData() discard later bytes. Returning false stops the step loop here.
      m_control = Control::Done;
      m_handshake.stop();
      becomeReady();
      return false;
    }
    default:
      return false;
  }
}

void UdpAssociation::becomeReady() {
  // A deferred call that runs after close() does nothing.
  if (m_state != State::Opening) return;
  m_state = State::Ready;
  touch();
  EngineLog::debug(QStringLiteral("%1: UDP association ready").arg(where()));
  emit ready();
  // The queue is swapped out before sending. The loop stops if a ready() handler or a send closed
  // the association.
  const auto waiting = std::exchange(m_waiting, {});
  for (const auto &[to, payload] : waiting) {
    if (m_state != State::Ready) break;
    sendNow(to, payload);
  }
}

void UdpAssociation::sendTo(const Destination &to, const QByteArray &payload) {
  switch (m_state) {
    case State::Closed:
      return;
    case State::Opening:
      // At most kMaxWaiting datagrams wait while Opening; later ones are dropped.
      if (m_waiting.size() < kMaxWaiting) m_waiting.append({to, payload});
      return;
    case State::Ready:
      sendNow(to, payload);
      return;
  }
}

// For socks, the destination, name included, travels unresolved inside the SOCKS5 header. For
// direct, a literal address is used as is, and a name is resolved once and cached.
void UdpAssociation::sendNow(const Destination &to, const QByteArray &payload) {
  if (!m_udp) return;
  touch();
  if (m_tcp) {
    m_udp->writeDatagram(socks5::encodeDatagram(to, payload), m_relayAddress, m_relayPort);
    return;
  }
  // An address set alongside a name takes precedence over the name.
  if (to.domain.isEmpty() || !to.address.isNull()) {
    writeDirect(payload, to.address, to.port);
    return;
  }
  const auto known = m_resolved.constFind(to.domain);
  if (known != m_resolved.cend()) {
    // A cached null address is a failed lookup, so every datagram to that name is dropped.
    if (!known->isNull()) writeDirect(payload, *known, to.port);
    return;
  }
  // Datagrams to a name already being looked up join its queue, up to kMaxWaiting.
  auto pending = m_lookups.find(to.domain);
  if (pending != m_lookups.end()) {
    if (pending->size() < kMaxWaiting) pending->append({to.port, payload});
    return;
  }
  // Once kMaxLookups names are pending, a datagram to another new name is dropped.
  if (m_lookups.size() >= kMaxLookups) return;
  m_lookups.insert(to.domain, {{to.port, payload}});
  const QString name = to.domain;
  // The lookup id is kept so the destructor can abort it.
  m_lookupIds.insert(name, QHostInfo::lookupHost(
                               name, this, [this, name](const QHostInfo &info) { onResolved(name, info); }));
}

void UdpAssociation::onResolved(const QString &name, const QHostInfo &info) {
  m_lookupIds.remove(name);
  QHostAddress chosen;
  for (const QHostAddress &a : info.addresses()) {
    if (chosen.isNull() ||
        (a.protocol() == QAbstractSocket::IPv4Protocol && chosen.protocol() != QAbstractSocket::IPv4Protocol))
      chosen = a;
  }
  if (chosen.isNull())
    EngineLog::debug(QStringLiteral("%1: cannot resolve %2: %3").arg(where(), name, info.errorString()));
  // A failed lookup is cached too, as a null address, so the name is never looked up again.
  m_resolved.insert(name, chosen);
  // The queue is taken in every case, so it is discarded when the lookup failed or the association
  // closed meanwhile.
  const auto waiting = m_lookups.take(name);
  if (chosen.isNull() || !m_udp || m_state != State::Ready) return;
  for (const auto &[port, payload] : waiting) writeDirect(payload, chosen, port);
}

void UdpAssociation::writeDirect(const QByteArray &payload, const QHostAddress &address, quint16 port) {
  // Records the peer for the reply filter in onUdpReadable(). When kMaxPeers peers are recorded,
  // the set is emptied first, so answers from earlier peers are dropped until they are sent to
  // again.
  if (m_sentTo.size() >= kMaxPeers) m_sentTo.clear();
  m_sentTo.insert(plain(address));
  m_udp->writeDatagram(payload, address, port);
}

void UdpAssociation::onUdpReadable() {
  // Reads every pending datagram, including those dropped while not Ready, so the socket does not
  // keep signalling.
  while (m_udp && m_udp->hasPendingDatagrams()) {
    const QNetworkDatagram d = m_udp->receiveDatagram();
    if (!d.isValid() || m_state != State::Ready) continue;
    const QHostAddress sender = plain(d.senderAddress());
    if (m_tcp) {
      // Only the node's relay speaks for the association; anything else is dropped.
      if (sender != m_relayAddress || quint16(d.senderPort()) != m_relayPort) continue;
      // A relay datagram that fails to parse is logged and skipped, and the loop carries on.
      const auto parsed = socks5::parseDatagram(d.data());
      if (parsed.status != ParseStatus::Parsed) {
        EngineLog::debug(QStringLiteral("%1: relay datagram dropped: %2").arg(where(), parsed.reason));
        continue;
      }
      touch();
      emit datagram(parsed.value.peer, parsed.value.payload);
    } else {
      // Only the sender's address is checked, not its port.
      if (!m_sentTo.contains(sender)) continue;
      touch();
      Destination from;
      from.address = sender;
      from.port = quint16(d.senderPort());
      emit datagram(from, d.data());
    }
  }
}

// Restarted by each datagram sent or received and on becoming ready. On expiry the association
// closes without failed().
void UdpAssociation::touch() { m_idle.start(idleTimeout()); }

void UdpAssociation::fail(const QString &reason) {
  // Reports once. After Closed, nothing is logged or emitted, and failed() always precedes
  // closed().
  if (m_state == State::Closed) return;
  // A node that cannot carry UDP is worth a warning; a blocked or unusable outbound is the configuration's
  // choice.
  EngineLog::write(m_outbound.type == QLatin1String("socks") ? EngineLog::Warn : EngineLog::Debug,
                   QStringLiteral("%1: UDP association failed: %2").arg(where(), reason));
  emit failed(reason);
  close();
}

// Acts once. Lookups already running are not aborted here; their results find an empty queue and a
// state that is not Ready.
void UdpAssociation::close() {
  if (m_state == State::Closed) return;
  m_state = State::Closed;
  m_idle.stop();
  m_handshake.stop();
  m_waiting.clear();
  m_lookups.clear();
  if (m_tcp) m_tcp->abort();
  if (m_udp) m_udp->close();
  emit closed();
}

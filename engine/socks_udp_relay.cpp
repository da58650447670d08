/*
 * Serves one SOCKS5 UDP ASSOCIATE: start binds a UDP socket on the control connection's local
 * address and announces it in the reply. onClientReadable accepts datagrams from the program
 * alone, parses them and passes each to route, which walks the router's steps: a reject drops the
 * datagram, a route forwards it, and a resolve looks up the name (cached per strategy and name,
 * with datagrams queued while the lookup runs) before continuing from the next rule. forward opens
 * one UdpAssociation per outbound tag on first use; its answers come back through onAnswer, which
 * puts the SOCKS5 header in front and sends them to the program.
 */
#include "socks_udp_relay.h"

#include <QNetworkDatagram>
#include <QNetworkProxy>

#include "engine_log.h"
#include "traffic_meter.h"
#include "udp_association.h"

namespace {
// At most 64 names are looked up at once and 64 datagrams wait per name; beyond either limit
// datagrams are dropped without a message.
constexpr qsizetype kMaxLookups = 64;
constexpr qsizetype kMaxWaitingPerName = 64;

// An IPv4-mapped IPv6 address becomes plain IPv4, so a sender seen in either form compares equal
// to the control connection's peer.
QHostAddress plain(const QHostAddress &address) {
  bool isV4 = false;
  const quint32 v4 = address.toIPv4Address(&isV4);
  return isV4 ? QHostAddress(v4) : address;
}

// The address a "resolve" rule picks by its strategy, as a connection's resolve does.
QHostAddress pick(const QHostInfo &info, const QString &strategy) {
  // Keeps the first IPv4 and the first IPv6 address of the answer; any other strategy string
  // prefers IPv4, and an "only" strategy with no match returns a null address.
  QHostAddress v4, v6;
  for (const QHostAddress &a : info.addresses()) {
    if (a.protocol() == QAbstractSocket::IPv4Protocol && v4.isNull()) v4 = a;
    if (a.protocol() == QAbstractSocket::IPv6Protocol && v6.isNull()) v6 = a;
  }
  if (strategy == QLatin1String("ipv4_only")) return v4;
  if (strategy == QLatin1String("ipv6_only")) return v6;
  if (strategy == QLatin1String("prefer_ipv6")) return v6.isNull() ? v4 : v6;
  return v4.isNull() ? v6 : v4;
}
}  // namespace

SocksUdpRelay::SocksUdpRelay(QTcpSocket *control, const SessionContext &context, quint64 id,
                             const Destination &requested, QObject *parent)
    : QObject(parent), m_control(control), m_ctx(context), m_id(id) {
  m_clientAddress = plain(control->peerAddress());
  // The request may name the port the program will send from; the address it names is not trusted (it may
  // be any address at all): the program is the peer of the control connection.
  m_clientPort = requested.port;
}

SocksUdpRelay::~SocksUdpRelay() {
  // Lookups still running are aborted, so none answers once the relay is gone.
  for (const int id : std::as_const(m_lookupIds)) QHostInfo::abortHostLookup(id);
}

QString SocksUdpRelay::prefix() const {
  return QStringLiteral("[%1] inbound/mixed[%2]: UDP").arg(m_id).arg(m_ctx.inboundTag);
}

bool SocksUdpRelay::start() {
  m_socket.setProxy(QNetworkProxy::NoProxy);
  const QHostAddress local = plain(m_control->localAddress());
  // Port 0 lets the system pick one; the announced port is read back after the bind.
  if (!m_socket.bind(local, 0)) {
    EngineLog::debug(QStringLiteral("%1: cannot open the relay on %2: %3")
                         .arg(prefix(), local.toString(), m_socket.errorString()));
    m_control->write(socks5::reply(socks5::Reply::GeneralFailure));
    m_control->disconnectFromHost();
    return false;
  }
  connect(&m_socket, &QUdpSocket::readyRead, this, &SocksUdpRelay::onClientReadable);
  Destination bound;
  bound.address = local;
  bound.port = m_socket.localPort();
  EngineLog::debug(
      QStringLiteral("%1: relay on %2 for %3").arg(prefix(), bound.authority(), m_clientAddress.toString()));
  m_control->write(socks5::reply(socks5::Reply::Succeeded, bound));
  return true;
}

void SocksUdpRelay::onClientReadable() {
  while (m_socket.hasPendingDatagrams()) {
    const QNetworkDatagram d = m_socket.receiveDatagram();
    if (!d.isValid()) continue;
    const QHostAddress sender = plain(d.senderAddress());
    const auto senderPort = quint16(d.senderPort());
    // While the port is still 0, any port from the program's address is accepted.
    if (sender != m_clientAddress || (m_clientPort != 0 && senderPort != m_clientPort)) {
      EngineLog::debug(QStringLiteral("%1: datagram from %2:%3 dropped (not the associated program)")
                           .arg(prefix(), sender.toString())
                           .arg(senderPort));
      continue;
    }
    const auto parsed = socks5::parseDatagram(d.data());
    if (parsed.status != ParseStatus::Parsed) {
      EngineLog::debug(QStringLiteral("%1: datagram dropped: %2").arg(prefix(), parsed.reason));
      continue;
    }
    // The first good datagram fixes the program's port when the request did not name one.
    if (m_clientPort == 0) m_clientPort = senderPort;
    // Rule 0 starts the evaluation at the first rule.
    route(Pending{parsed.value.peer, parsed.value.payload, 0});
  }
}

void SocksUdpRelay::route(Pending datagram) {
  const Router::Step step = m_ctx.router->evaluate(datagram.to, datagram.nextRule);
  switch (step.kind) {
    case Router::Step::Reject:
      EngineLog::debug(QStringLiteral("%1: %2 rejected by the rules").arg(prefix(), datagram.to.authority()));
      return;
    case Router::Step::Route:
      forward(step.outbound, datagram.to, datagram.payload);
      return;
    case Router::Step::Resolve: {
      // Strategy and name together form the key, so one name resolved under two strategies is
      // cached twice, e.g. "prefer_ipv6/example.com".
      const QString key = step.strategy + QLatin1Char('/') + datagram.to.domain;
      // After the lookup routing resumes after the resolve rule, so the same rule does not resolve
      // again.
      datagram.nextRule = step.next;
      const auto known = m_resolved.constFind(key);
      if (known != m_resolved.cend()) {
        datagram.to.address = *known;
        route(std::move(datagram));
        return;
      }
      auto waiting = m_lookups.find(key);
      if (waiting != m_lookups.end()) {
        // A name already being looked up only queues the datagram; the 65th waiting one is
        // dropped.
        if (waiting->size() < kMaxWaitingPerName) waiting->append(std::move(datagram));
        return;
      }
      if (m_lookups.size() >= kMaxLookups) return;
      const QString name = datagram.to.domain;
      const QString strategy = step.strategy;
      // The queue is in place before the lookup starts, since onResolved finds the datagrams by
      // this key.
      m_lookups.insert(key, {std::move(datagram)});
      m_lookupIds << QHostInfo::lookupHost(
          name, this, [this, key, strategy](const QHostInfo &info) { onResolved(key, info, strategy); });
      return;
    }
  }
}

void SocksUdpRelay::onResolved(const QString &key, const QHostInfo &info, const QString &strategy) {
  m_lookupIds.removeOne(info.lookupId());
  const QHostAddress address = pick(info, strategy);
  // The answer is cached for the relay's lifetime, a null address from a lookup that found nothing
  // included.
  m_resolved.insert(key, address);
  // The queue is taken out before routing, so a datagram for the same key that re-enters route
  // finds the cached address instead.
  const QList<Pending> waiting = m_lookups.take(key);
  for (Pending p : waiting) {
    p.to.address = address;
    route(std::move(p));
  }
}

void SocksUdpRelay::forward(const QString &outboundTag, const Destination &to, const QByteArray &payload) {
  UdpAssociation *association = m_associations.value(outboundTag);
  if (!association) {
    const OutboundConfig *outbound = m_ctx.config->outbound(outboundTag);
    // A tag with no outbound in the configuration drops the datagram silently.
    if (!outbound) return;
    if (!UdpAssociation::carriesUdp(*outbound)) {
      EngineLog::debug(QStringLiteral("%1: %2 dropped: outbound %3[%4] does not carry UDP")
                           .arg(prefix(), to.authority(), outbound->type, outbound->tag));
      return;
    }
    EngineLog::debug(
        QStringLiteral("%1: %2 via %3[%4]").arg(prefix(), to.authority(), outbound->type, outbound->tag));
    association = UdpAssociation::open(*outbound, this);
    m_associations.insert(outboundTag, association);
    connect(association, &UdpAssociation::datagram, this, &SocksUdpRelay::onAnswer);
    // A closed association (idle, or its node went away) is opened again by the next datagram for it.
    connect(association, &UdpAssociation::closed, this, [this, outboundTag, association] {
      // A newer association may already stand under the tag; only this one is removed, and it is
      // deleted later because it is emitting the signal.
      if (m_associations.value(outboundTag) == association) m_associations.remove(outboundTag);
      association->deleteLater();
    });
  }
  // The meter counts payload bytes only, without the SOCKS5 header.
  m_ctx.meter->addUp(payload.size());
  association->sendTo(to, payload);
}

void SocksUdpRelay::onAnswer(const Destination &from, const QByteArray &payload) {
  // Without the program's port there is nowhere to send the answer, so it is dropped.
  if (m_clientPort == 0) return;
  Destination peer = from;
  // Named peers keep their name; addresses are normalised so that a mapped address goes out as
  // IPv4.
  if (peer.domain.isEmpty()) peer.address = plain(peer.address);
  m_ctx.meter->addDown(payload.size());
  m_socket.writeDatagram(socks5::encodeDatagram(peer, payload), m_clientAddress, m_clientPort);
}

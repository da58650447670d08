/*
 * Runs one client connection of the mixed inbound from its first byte to its close. Client bytes
 * collect in m_in while onClientData moves the phase from Detect through the SOCKS5 greeting and
 * request, or through the HTTP head. route then asks the Router for a step, sometimes after a host
 * lookup, and dial opens the upstream socket, whose own handshake upstreamStep drives on m_upIn.
 * upstreamReady answers the client and either hands both descriptors to the shared relay or pumps
 * bytes itself under a write high-water mark. Each ending path sets Phase::Done and calls
 * maybeFinish, which emits finished and deletes the session once both sockets are unconnected or
 * gone.
 */
#include "proxy_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <QNetworkProxy>
#include <cctype>

#include "engine_log.h"
#include "http_proxy_codec.h"
#include "socket_relay.h"
#include "socks5_codec.h"
#include "socks_udp_relay.h"
#include "traffic_meter.h"
#include "upstream_mark.h"

namespace {
// Per-direction cap on bytes queued in the destination socket: pump stops reading once the target
// holds this much unsent, and resumes from that target's bytesWritten signal.
constexpr qint64 kHighWater = 1024 * 1024;
// Bounds Qt's read buffer per socket; once it is full Qt stops reading from the kernel, so TCP
// flow control slows the sender instead of memory growing.
constexpr qint64 kReadBuffer = 1024 * 1024;
// Largest single read in pump, so the high-water mark is checked again after at most this many
// bytes.
constexpr qint64 kChunk = 256 * 1024;
// Ample for a program on this machine; a connection that has said nothing useful by then is abandoned and
// would otherwise hold its socket and buffers for good.
constexpr std::chrono::milliseconds kHandshakeTimeout = std::chrono::seconds(10);

// Applied to both the client and the upstream socket.
void tune(QTcpSocket *s) {
  s->setProxy(QNetworkProxy::NoProxy);  // the engine may itself be the system proxy
  s->setReadBufferSize(kReadBuffer);
  s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
}
}  // namespace

// Reparenting ties the socket's lifetime to the session; its signals are only connected later, in
// start or startTransparent.
ProxySession::ProxySession(QTcpSocket *client, const SessionContext &context, quint64 id, QObject *parent)
    : QObject(parent), m_ctx(context), m_id(id), m_client(client) {
  client->setParent(this);
  tune(client);
}

// Cancels a host lookup started in route that has not answered yet; m_lookupId is -1 whenever none
// is in flight.
ProxySession::~ProxySession() {
  if (m_lookupId >= 0) QHostInfo::abortHostLookup(m_lookupId);
}

std::chrono::milliseconds ProxySession::handshakeTimeout() {
  // Tests shorten it so that they need not wait ten seconds.
  static const std::chrono::milliseconds timeout = [] {
    bool ok = false;
    // Read once, on the first call. A missing, unparsable, zero or negative value falls back to
    // ten seconds; for example, 250 gives a 250 ms timeout.
    const int ms = qEnvironmentVariableIntValue("BREVANE_ENGINE_HANDSHAKE_TIMEOUT_MS", &ok);
    return ok && ms > 0 ? std::chrono::milliseconds(ms) : kHandshakeTimeout;
  }();
  return timeout;
}

// The final onClientData handles any bytes passed in at once, so a request already present in
// already is parsed without waiting for readyRead. With greeted set, detection and the greeting
// are skipped.
void ProxySession::start(const QByteArray &already, bool greeted, std::chrono::milliseconds remaining) {
  m_in = already;
  if (greeted) {
    m_kind = Kind::Socks;
    m_phase = Phase::SocksRequest;
  }
  // The timer covers detection through the request or head; route stops it as soon as routing
  // begins.
  m_handshakeTimer.setSingleShot(true);
  connect(&m_handshakeTimer, &QTimer::timeout, this, &ProxySession::onHandshakeTimeout);
  m_handshakeTimer.start(remaining);
  connect(m_client, &QTcpSocket::readyRead, this, &ProxySession::onClientData);
  connect(m_client, &QTcpSocket::disconnected, this, [this] { onSideClosed(m_client); });
  connect(m_client, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
    // A remote close is left to the disconnected handler, which can still forward bytes that were
    // buffered.
    if (e != QAbstractSocket::RemoteHostClosedError) abort();
  });
  onClientData();
}

// No handshake timer is started, because routing begins at once. Kind::Transparent also keeps fail
// from writing any proxy answer to this client.
void ProxySession::startTransparent(const Destination &destination) {
  m_kind = Kind::Transparent;
  m_dest = destination;
  connect(m_client, &QTcpSocket::readyRead, this, &ProxySession::onClientData);
  connect(m_client, &QTcpSocket::disconnected, this, [this] { onSideClosed(m_client); });
  connect(m_client, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
    if (e != QAbstractSocket::RemoteHostClosedError) abort();
  });
  m_phase = Phase::Routing;
  route(0);
}

void ProxySession::abort() {
  // Nothing is handed over any more: aborted sockets are closed, and reading what they held would only warn.
  m_phase = Phase::Done;
  if (m_client) m_client->abort();
  if (m_upstream) m_upstream->abort();
  // Both sockets are now unconnected, so maybeFinish normally ends the session right here.
  maybeFinish();
}

// Before Relay, incoming bytes are appended to m_in and each parser runs in turn. The chained ifs
// below let one read carry a greeting and the request that follows it.
void ProxySession::onClientData() {
  if (!m_client) return;
  switch (m_phase) {
    case Phase::Detect:
    case Phase::SocksGreeting:
    case Phase::SocksRequest:
    case Phase::HttpHeader:
      m_in += m_client->readAll();
      break;
    case Phase::Relay:
      pump(m_client, m_upstream, true);
      return;
    default:
      return;  // bytes wait in the socket until the outbound is ready
  }
  if (m_phase == Phase::Detect) {
    if (m_in.isEmpty()) return;
    // A first byte equal to the SOCKS5 version selects SOCKS and a letter selects HTTP; any other
    // byte closes the connection without an answer.
    if (static_cast<quint8>(m_in.at(0)) == quint8(socks5::Version::Socks5)) {
      m_phase = Phase::SocksGreeting;
      m_kind = Kind::Socks;
    } else if (std::isalpha(static_cast<unsigned char>(m_in.at(0)))) {  // an HTTP method's first letter
      m_phase = Phase::HttpHeader;
      m_kind = Kind::Http;
    } else {
      EngineLog::debug(QStringLiteral("[%1] inbound/mixed[%2]: unknown protocol, closing")
                           .arg(m_id)
                           .arg(m_ctx.inboundTag));
      abort();
      return;
    }
  }
  // Each reader may advance m_phase, so once a greeting is accepted the request parser runs at
  // once on what is left in the same buffer.
  if (m_phase == Phase::SocksGreeting) readSocksGreeting();
  if (m_phase == Phase::SocksRequest) readSocksRequest();
  if (m_phase == Phase::HttpHeader) readHttpHead();
}

// Only phases still waiting on the client are cut off. route stops the timer, and the default case
// ignores a fire that comes late.
void ProxySession::onHandshakeTimeout() {
  switch (m_phase) {
    case Phase::Detect:
    case Phase::SocksGreeting:
    case Phase::SocksRequest:
    case Phase::HttpHeader:
      EngineLog::debug(QStringLiteral("[%1] inbound/mixed[%2]: handshake not finished in %3 ms, closing")
                           .arg(m_id)
                           .arg(m_ctx.inboundTag)
                           .arg(handshakeTimeout().count()));
      abort();
      return;
    default:
      return;
  }
}

void ProxySession::readSocksGreeting() {
  const auto greeting = socks5::parseGreeting(m_in);
  // NeedMore leaves m_in untouched, so the next read appends to the partial greeting.
  if (greeting.status == ParseStatus::NeedMore) return;
  m_in.remove(0, greeting.consumed);
  // A greeting the engine cannot read gets the same answer as one offering nothing it accepts.
  const socks5::Method method = greeting.status == ParseStatus::Parsed ? socks5::chooseMethod(greeting.value)
                                                                       : socks5::Method::NoAcceptable;
  // Even a refusal is written as a SOCKS5 method choice before the connection closes.
  m_client->write(socks5::methodChoice(method));
  if (method == socks5::Method::NoAcceptable) {
    m_phase = Phase::Done;
    // The graceful close lets the choice drain first; the disconnected signal then reaches
    // onSideClosed, which calls maybeFinish.
    m_client->disconnectFromHost();
    return;
  }
  m_phase = Phase::SocksRequest;
}

void ProxySession::readSocksRequest() {
  const auto request = socks5::parseRequest(m_in);
  if (request.status == ParseStatus::NeedMore) return;
  // The parser supplies the reply code for a malformed request, and m_in is not trimmed because
  // the session ends here.
  if (request.status == ParseStatus::Malformed) {
    refuseSocks(request.answer, request.reason);
    return;
  }
  m_in.remove(0, request.consumed);
  m_dest = request.value.destination;
  if (request.value.command == socks5::Command::UdpAssociate) {
    // The relay answers the request itself; the session only keeps the control connection, and the relay
    // (its child) ends with it.
    m_handshakeTimer.stop();
    m_phase = Phase::Done;
    // With the phase Done and the client still connected, maybeFinish only subscribes to the
    // client's disconnected signal. The session, and the relay with it, therefore lives until the
    // control connection closes.
    auto *relay = new SocksUdpRelay(m_client, m_ctx, m_id, m_dest, this);
    relay->start();
    maybeFinish();
    return;
  }
  if (request.value.command != socks5::Command::Connect) {
    refuseSocks(socks5::Reply::CommandNotSupported, QStringLiteral("only CONNECT is supported"));
    return;
  }
  m_phase = Phase::Routing;
  route(0);
}

// Used for malformed requests and for every command other than CONNECT and UDP ASSOCIATE.
void ProxySession::refuseSocks(socks5::Reply code, const QString &reason) {
  if (EngineLog::enabled(EngineLog::Debug))
    EngineLog::debug(QStringLiteral("[%1] inbound/mixed[%2]: %3").arg(m_id).arg(m_ctx.inboundTag, reason));
  m_phase = Phase::Done;
  m_client->write(socks5::reply(code));
  m_client->disconnectFromHost();
  maybeFinish();
}

// Bytes after the head stay in m_in and go upstream once the outbound is ready. forwardHead
// decides what upstreamReady does: when it is empty the client gets the established answer,
// otherwise the rewritten head is sent upstream first.
void ProxySession::readHttpHead() {
  const auto request = http_proxy::parseRequestHead(m_in);
  if (request.status == ParseStatus::NeedMore) return;
  if (request.status == ParseStatus::Malformed) {
    fail(Failure::BadRequest, request.reason);
    return;
  }
  m_in.remove(0, request.consumed);
  m_dest = request.value.destination;
  m_forward = request.value.forwardHead;
  m_phase = Phase::Routing;
  route(0);
}

// fromRule lets evaluation resume after a resolve rule; onResolved calls this again with the
// step's next index.
void ProxySession::route(int fromRule) {
  // The client has said where it wants to go; what follows is the engine's own work.
  m_handshakeTimer.stop();
  const Router::Step step = m_ctx.router->evaluate(m_dest, fromRule);
  switch (step.kind) {
    case Router::Step::Resolve: {
      const int next = step.next;
      const QString strategy = step.strategy;
      // next and strategy are copied because step is local. m_lookupId is cleared before
      // onResolved so that a later route which starts another lookup keeps the new id.
      m_lookupId = QHostInfo::lookupHost(m_dest.domain, this, [this, next, strategy](const QHostInfo &info) {
        m_lookupId = -1;
        onResolved(info, next, strategy);
      });
      return;
    }
    case Router::Step::Reject:
      fail(Failure::NotAllowed, QStringLiteral("rejected by rule"));
      return;
    case Router::Step::Route:
      break;
  }
  // The pointer is kept in m_outbound, so the config must outlive the session.
  const OutboundConfig *outbound = m_ctx.config->outbound(step.outbound);
  if (!outbound) {
    fail(Failure::General, QStringLiteral("no outbound %1").arg(step.outbound));
    return;
  }
  dial(*outbound);
}

void ProxySession::onResolved(const QHostInfo &info, int nextRule, const QString &strategy) {
  QHostAddress v4, v6;
  for (const QHostAddress &a : info.addresses()) {
    if (a.protocol() == QAbstractSocket::IPv4Protocol && v4.isNull()) v4 = a;
    if (a.protocol() == QAbstractSocket::IPv6Protocol && v6.isNull()) v6 = a;
  }
  if (strategy == QLatin1String("ipv4_only"))
    m_dest.address = v4;
  else if (strategy == QLatin1String("ipv6_only"))
    m_dest.address = v6;
  else if (strategy == QLatin1String("prefer_ipv6"))
    m_dest.address = v6.isNull() ? v4 : v6;
  else
    m_dest.address = v4.isNull() ? v6 : v4;
  if (m_dest.address.isNull())
    EngineLog::debug(QStringLiteral("[%1] router: cannot resolve %2: %3")
                         .arg(m_id)
                         .arg(m_dest.domain, info.errorString()));
  route(nextRule);
}

void ProxySession::dial(const OutboundConfig &outbound) {
  // m_outbound is set before the block check so that fail can see it; fail's warning skips both
  // block and direct.
  m_outbound = &outbound;
  // Every connection passes here: the line is only built when it is written.
  if (EngineLog::enabled(EngineLog::Debug))
    EngineLog::debug(QStringLiteral("[%1] inbound/mixed[%2]: connection to %3 via %4[%5]")
                         .arg(m_id)
                         .arg(m_ctx.inboundTag, m_dest.authority(), outbound.type, outbound.tag));
  if (outbound.type == QLatin1String("block")) {
    fail(Failure::NotAllowed, QStringLiteral("blocked"));
    return;
  }
  m_phase = Phase::Dialing;
  // The upstream socket is a child of the session, and QPointer makes the member null if the
  // socket is deleted.
  m_upstream = new QTcpSocket(this);
  tune(m_upstream);
  connect(m_upstream, &QTcpSocket::connected, this, &ProxySession::onUpstreamConnected);
  connect(m_upstream, &QTcpSocket::readyRead, this, &ProxySession::onUpstreamData);
  connect(m_upstream, &QTcpSocket::disconnected, this, [this] { onSideClosed(m_upstream); });
  connect(m_upstream, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
    // While dialing, the socket error is turned into a Failure so the client gets a matching SOCKS
    // reply or HTTP status. After that, any error other than a remote close aborts both sides.
    if (m_phase == Phase::Dialing) {
      fail(e == QAbstractSocket::ConnectionRefusedError ? Failure::Refused
           : e == QAbstractSocket::HostNotFoundError    ? Failure::Unreachable
                                                        : Failure::General,
           m_upstream->errorString());
    } else if (e != QAbstractSocket::RemoteHostClosedError) {
      abort();
    }
  });
  m_up = Up::Connecting;
  // Direct dials the destination itself, by address when one is known and by name otherwise, and
  // UpstreamMark::apply is skipped in the by-name case. Any other type dials the proxy server and
  // tunnels through it.
  if (outbound.type == QLatin1String("direct")) {
    if (!m_dest.address.isNull()) {
      UpstreamMark::apply(m_upstream, m_dest.address);
      m_upstream->connectToHost(m_dest.address, m_dest.port);
    } else {
      m_upstream->connectToHost(m_dest.domain, m_dest.port);
    }
  } else {
    UpstreamMark::apply(m_upstream, QHostAddress(outbound.server));
    m_upstream->connectToHost(outbound.server, outbound.serverPort);
  }
}

// Any type other than direct and socks is treated as an HTTP proxy and asked with CONNECT.
void ProxySession::onUpstreamConnected() {
  const QString type = m_outbound->type;
  if (type == QLatin1String("direct")) {
    upstreamReady();
  } else if (type == QLatin1String("socks")) {
    m_up = Up::SocksGreeting;
    m_upstream->write(socks5::greeting(!m_outbound->username.isEmpty()));
  } else {
    m_up = Up::HttpConnect;
    m_upstream->write(http_proxy::connectRequest(m_dest, m_outbound->username, m_outbound->password));
  }
}

void ProxySession::onUpstreamData() {
  if (!m_upstream) return;
  if (m_phase == Phase::Relay) {
    pump(m_upstream, m_client, false);
    return;
  }
  if (m_phase != Phase::Dialing) return;
  m_upIn += m_upstream->readAll();
  // A single read may hold more than one handshake message. The loop stops when a step needs more
  // bytes, fails, or reaches upstreamReady, since those steps return false or leave Dialing.
  while (m_phase == Phase::Dialing && upstreamStep()) {
  }
}

bool ProxySession::upstreamStep() {
  // Only a failure names the outbound: the text is not built on every step.
  const auto where = [this] { return QStringLiteral("%1[%2]").arg(m_outbound->type, m_outbound->tag); };
  switch (m_up) {
    case Up::SocksGreeting: {
      const auto choice = socks5::parseMethodChoice(m_upIn);
      if (choice.status == ParseStatus::NeedMore) return false;
      if (choice.status == ParseStatus::Malformed) {
        fail(Failure::General, where() + QStringLiteral(": ") + choice.reason);
        return false;
      }
      m_upIn.remove(0, choice.consumed);
      // Password authentication goes ahead only when a username is configured. Otherwise only
      // NoAuthentication is accepted and every other choice fails.
      if (choice.value == socks5::Method::UserPassword && !m_outbound->username.isEmpty()) {
        m_upstream->write(socks5::passwordRequest(m_outbound->username, m_outbound->password));
        m_up = Up::SocksAuth;
      } else if (choice.value == socks5::Method::NoAuthentication) {
        m_upstream->write(socks5::connectRequest(m_dest));
        m_up = Up::SocksConnect;
      } else {
        fail(Failure::General, where() + QStringLiteral(": proxy refused every authentication method"));
        return false;
      }
      return true;
    }
    case Up::SocksAuth: {
      const auto status = socks5::parsePasswordStatus(m_upIn);
      if (status.status == ParseStatus::NeedMore) return false;
      if (!status.value) {
        fail(Failure::General, where() + QStringLiteral(": proxy refused the user name or password"));
        return false;
      }
      m_upIn.remove(0, status.consumed);
      m_upstream->write(socks5::connectRequest(m_dest));
      m_up = Up::SocksConnect;
      return true;
    }
    case Up::SocksConnect: {
      const auto reply = socks5::parseReply(m_upIn);
      if (reply.status == ParseStatus::NeedMore) return false;
      if (reply.status == ParseStatus::Malformed) {
        fail(Failure::General, where() + QStringLiteral(": malformed proxy reply"));
        return false;
      }
      // Bytes after the reply stay in m_upIn, and upstreamReady sends them on to the client.
      m_upIn.remove(0, reply.consumed);
      // Proxy reply codes are folded into Failure kinds, which fail turns back into the client's
      // own protocol. For example, HostUnreachable becomes Unreachable, then HostUnreachable for a
      // SOCKS client and Bad Gateway for an HTTP client.
      switch (reply.value) {
        case socks5::Reply::Succeeded:
          upstreamReady();
          return false;
        case socks5::Reply::ConnectionRefused:
          fail(Failure::Refused, where() + QStringLiteral(": proxy answered %1").arg(quint8(reply.value)));
          return false;
        case socks5::Reply::NotAllowed:
          fail(Failure::NotAllowed, where() + QStringLiteral(": proxy answered %1").arg(quint8(reply.value)));
          return false;
        case socks5::Reply::NetworkUnreachable:
        case socks5::Reply::HostUnreachable:
          fail(Failure::Unreachable,
               where() + QStringLiteral(": proxy answered %1").arg(quint8(reply.value)));
          return false;
        default:
          fail(Failure::General, where() + QStringLiteral(": proxy answered %1").arg(quint8(reply.value)));
          return false;
      }
    }
    case Up::HttpConnect: {
      const auto answer = http_proxy::parseConnectAnswer(m_upIn);
      if (answer.status == ParseStatus::NeedMore) return false;
      if (answer.status == ParseStatus::Malformed) {
        fail(Failure::General, where() + QStringLiteral(": ") + answer.reason);
        return false;
      }
      m_upIn.remove(0, answer.consumed);
      // Only a status of exactly 200 counts as established; a 407 answer, for instance, fails as
      // Refused with the code in the message.
      if (answer.value != "200") {
        fail(Failure::Refused,
             where() + QStringLiteral(": proxy answered %1").arg(QString::fromLatin1(answer.value)));
        return false;
      }
      upstreamReady();
      return false;
    }
    default:
      return false;
  }
}

// Relay is set before any writes, because pump only runs in Relay. A SOCKS client gets Succeeded
// and an HTTP CONNECT gets the established line. A plain HTTP request gets no answer: its
// rewritten head goes in front of the body bytes in m_in. A transparent client gets nothing.
void ProxySession::upstreamReady() {
  m_up = Up::Ready;
  m_phase = Phase::Relay;
  QByteArray answer;
  switch (m_kind) {
    case Kind::Socks:
      answer = socks5::reply(socks5::Reply::Succeeded);
      break;
    case Kind::Http:
      if (m_forward.isEmpty()) {
        answer = http_proxy::connectEstablished();
      } else {
        m_in.prepend(m_forward);
        m_forward.clear();
      }
      break;
    case Kind::Transparent:
      break;
  }
  // With a relay, the answer travels inside toClient; the session writes it and relays by itself
  // only when the handover is refused.
  if (m_ctx.relay && handOver(answer)) return;
  if (!answer.isEmpty()) m_client->write(answer);
  if (!m_in.isEmpty()) {
    // Handshake leftovers are counted here so that the meter includes them along with everything
    // pump counts later.
    m_ctx.meter->addUp(m_in.size());
    m_upstream->write(m_in);
    m_in.clear();
  }
  if (!m_upIn.isEmpty()) {
    m_ctx.meter->addDown(m_upIn.size());
    m_client->write(m_upIn);
    m_upIn.clear();
  }
  // Resume reading when the other side has taken what was written.
  connect(m_upstream, &QTcpSocket::bytesWritten, this, [this] { pump(m_client, m_upstream, true); });
  connect(m_client, &QTcpSocket::bytesWritten, this, [this] { pump(m_upstream, m_client, false); });
  pump(m_client, m_upstream, true);
  pump(m_upstream, m_client, false);
  // onSideClosed does nothing for an upstream that closed before Relay, so both states are checked
  // again now, when it can forward buffered bytes and close the peer.
  if (m_client->state() == QAbstractSocket::UnconnectedState) onSideClosed(m_client);
  if (m_upstream && m_upstream->state() == QAbstractSocket::UnconnectedState) onSideClosed(m_upstream);
}

bool ProxySession::handOver(const QByteArray &answer) {
  if (m_client->state() != QAbstractSocket::ConnectedState ||
      m_upstream->state() != QAbstractSocket::ConnectedState)
    return false;
  // The handshake's own writes have normally left long ago (the other side answered them); anything still
  // queued would be lost with the socket.
  if (m_client->bytesToWrite() > 0 || m_upstream->bytesToWrite() > 0) {
    m_client->flush();
    m_upstream->flush();
    if (m_client->bytesToWrite() > 0 || m_upstream->bytesToWrite() > 0) return false;
  }
  // Duplicating each descriptor with close-on-exec gives the relay copies that survive aborting
  // the Qt sockets. If the second duplicate fails, the first is closed before returning false.
  const int client = ::fcntl(static_cast<int>(m_client->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
  const int upstream =
      client < 0 ? -1 : ::fcntl(static_cast<int>(m_upstream->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
  if (upstream < 0) {
    if (client >= 0) ::close(client);
    return false;
  }
  // Bytes the sockets already read come first, after those the handshake kept.
  QByteArray toUpstream = m_in + m_client->readAll();
  // The answer comes first so the client sees it before any upstream data. It is left out of the
  // down count because the engine produced it: an answer of A bytes plus 100 upstream bytes counts
  // 100.
  QByteArray toClient = answer + m_upIn + m_upstream->readAll();
  m_ctx.meter->addUp(toUpstream.size());
  m_ctx.meter->addDown(toClient.size() - answer.size());
  m_in.clear();
  m_upIn.clear();
  m_ctx.relay->add(client, upstream, std::move(toUpstream), std::move(toClient));
  // The relay holds its own descriptors now; closing these leaves the connections open.
  m_phase = Phase::Done;
  // Disconnecting the session's slots first keeps signals raised by the aborts away from its
  // handlers. Both sockets are then unconnected, and maybeFinish ends the session.
  m_client->disconnect(this);
  m_upstream->disconnect(this);
  m_client->abort();
  m_upstream->abort();
  maybeFinish();
  return true;
}

// Reads stop at the high-water mark and resume when the destination's bytesWritten fires. Example:
// with 1.2 MiB already queued nothing is read; once the queue drops below 1 MiB, up to 256 KiB at
// a time is moved again.
void ProxySession::pump(QTcpSocket *from, QTcpSocket *to, bool upward) {
  if (!from || !to || m_phase != Phase::Relay) return;
  while (from->bytesAvailable() > 0 && to->bytesToWrite() < kHighWater) {
    const QByteArray chunk = from->read(kChunk);
    if (chunk.isEmpty()) break;
    if (upward)
      m_ctx.meter->addUp(chunk.size());
    else
      m_ctx.meter->addDown(chunk.size());
    to->write(chunk);
    // Hand the bytes to the kernel now rather than on the next turn of the event loop.
    to->flush();
  }
}

// The other side's own disconnect later re-enters here with nothing left to forward, and
// maybeFinish ends the session once both sides are unconnected. An upstream closing while dialing
// is handled by its error handler, which calls fail in that phase.
void ProxySession::onSideClosed(QTcpSocket *side) {
  if (m_phase == Phase::Relay) {
    // Hand over what the closed side still had buffered, then close the other side once it is written.
    QTcpSocket *other = side == m_client ? m_upstream.data() : m_client.data();
    if (other) {
      const QByteArray rest = side->readAll();
      if (!rest.isEmpty()) {
        if (side == m_client)
          m_ctx.meter->addUp(rest.size());
        else
          m_ctx.meter->addDown(rest.size());
        other->write(rest);
      }
      if (other->state() == QAbstractSocket::ConnectedState) other->disconnectFromHost();
    }
  } else if (side == m_client) {
    // The client left before the outbound was ready.
    m_phase = Phase::Done;
    if (m_upstream) m_upstream->abort();
  }
  maybeFinish();
}

// wasHandshake is taken before the phase changes. A proxy answer is written only when the client
// was still waiting for one, is not transparent and is still connected; otherwise the client is
// aborted. Example: a SOCKS client whose outbound refused gets ConnectionRefused and a graceful
// close.
void ProxySession::fail(Failure failure, const QString &reason) {
  if (EngineLog::enabled(EngineLog::Debug))
    EngineLog::debug(QStringLiteral("[%1] inbound/mixed[%2]: %3: %4")
                         .arg(m_id)
                         .arg(m_ctx.inboundTag, m_dest.authority(), reason));
  // Failures of direct and block stay at debug level; only a proxy outbound failing is logged as a
  // warning.
  if (m_outbound && m_outbound->type != QLatin1String("direct") && m_outbound->type != QLatin1String("block"))
    EngineLog::warn(QStringLiteral("outbound/%1[%2]: connection failed: %3")
                        .arg(m_outbound->type, m_outbound->tag, reason));
  const bool wasHandshake = m_phase != Phase::Relay && m_phase != Phase::Done;
  m_phase = Phase::Done;
  if (m_upstream) m_upstream->abort();
  if (m_client && wasHandshake && m_kind != Kind::Transparent &&
      m_client->state() == QAbstractSocket::ConnectedState) {
    if (m_kind == Kind::Socks) {
      m_client->write(socks5::reply(failure == Failure::NotAllowed    ? socks5::Reply::NotAllowed
                                    : failure == Failure::Unreachable ? socks5::Reply::HostUnreachable
                                    : failure == Failure::Refused     ? socks5::Reply::ConnectionRefused
                                                                      : socks5::Reply::GeneralFailure));
    } else {
      m_client->write(http_proxy::answer(failure == Failure::BadRequest   ? http_proxy::Status::BadRequest
                                         : failure == Failure::NotAllowed ? http_proxy::Status::Forbidden
                                                                          : http_proxy::Status::BadGateway));
    }
    m_client->disconnectFromHost();
  } else if (m_client) {
    m_client->abort();
  }
  maybeFinish();
}

void ProxySession::maybeFinish() {
  // Several handlers call this, so m_finished keeps finished from being emitted twice.
  // UniqueConnection below keeps repeated calls from adding duplicate connections; after
  // refuseSocks, for example, the session waits for the client to drain its reply and disconnect.
  if (m_finished) return;
  const bool clientDone = !m_client || m_client->state() == QAbstractSocket::UnconnectedState;
  const bool upstreamDone = !m_upstream || m_upstream->state() == QAbstractSocket::UnconnectedState;
  if (!clientDone || !upstreamDone) {
    // A side still open after the session failed would otherwise wait for its peer forever.
    if (m_phase == Phase::Done && m_client && !clientDone)
      connect(m_client, &QTcpSocket::disconnected, this, &ProxySession::maybeFinish, Qt::UniqueConnection);
    return;
  }
  m_finished = true;
  emit finished();
  // deleteLater is used because this usually runs inside one of the sockets' signal handlers.
  deleteLater();
}

#include "proxy_session.h"

#include <QNetworkProxy>
#include <QtEndian>
#include <cctype>
#include <QUrl>

#include "engine_log.h"
#include "traffic_meter.h"

namespace {
constexpr qint64 kHighWater = 1024 * 1024;
constexpr qint64 kReadBuffer = 1024 * 1024;
constexpr qint64 kChunk = 256 * 1024;
constexpr int kMaxHeader = 64 * 1024;

void tune(QTcpSocket *s) {
  s->setProxy(QNetworkProxy::NoProxy);  // the engine may itself be the system proxy
  s->setReadBufferSize(kReadBuffer);
  s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

// "host:port" with IPv6 hosts in brackets.
bool splitHostPort(const QString &text, QString *host, quint16 *port) {
  int colon = static_cast<int>(text.lastIndexOf(QLatin1Char(':')));
  if (colon <= 0) return false;
  QString h = text.left(colon);
  if (h.startsWith(QLatin1Char('[')) && h.endsWith(QLatin1Char(']'))) h = h.mid(1, h.size() - 2);
  bool ok = false;
  const int p = text.mid(colon + 1).toInt(&ok);
  if (!ok || p < 1 || p > 65535 || h.isEmpty()) return false;
  *host = h;
  *port = static_cast<quint16>(p);
  return true;
}
}  // namespace

ProxySession::ProxySession(QTcpSocket *client, const SessionContext &context, quint64 id, QObject *parent)
    : QObject(parent), m_ctx(context), m_id(id), m_client(client) {
  client->setParent(this);
  tune(client);
}

ProxySession::~ProxySession() {
  if (m_lookupId >= 0) QHostInfo::abortHostLookup(m_lookupId);
}

void ProxySession::start() {
  connect(m_client, &QTcpSocket::readyRead, this, &ProxySession::onClientData);
  connect(m_client, &QTcpSocket::disconnected, this, [this] { onSideClosed(m_client); });
  connect(m_client, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
    if (e != QAbstractSocket::RemoteHostClosedError) abort();
  });
  onClientData();
}

void ProxySession::abort() {
  if (m_client) m_client->abort();
  if (m_upstream) m_upstream->abort();
  maybeFinish();
}

QString ProxySession::target() const {
  const QString host = m_dest.domain.isEmpty() ? m_dest.address.toString() : m_dest.domain;
  return host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]:%2").arg(host).arg(m_dest.port)
                                         : QStringLiteral("%1:%2").arg(host).arg(m_dest.port);
}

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
    if (m_in.at(0) == 0x05) {
      m_phase = Phase::SocksGreeting;
      m_kind = Kind::Socks;
    } else if (std::isalpha(static_cast<unsigned char>(m_in.at(0)))) {
      m_phase = Phase::HttpHeader;
    } else {
      EngineLog::debug(QStringLiteral("[%1] inbound/mixed[%2]: unknown protocol, closing").arg(m_id).arg(m_ctx.inboundTag));
      abort();
      return;
    }
  }
  if (m_phase == Phase::SocksGreeting) parseSocksGreeting();
  if (m_phase == Phase::SocksRequest) parseSocksRequest();
  if (m_phase == Phase::HttpHeader) parseHttpHeader();
}

void ProxySession::parseSocksGreeting() {
  if (m_in.size() < 2) return;
  const int methods = static_cast<unsigned char>(m_in.at(1));
  if (m_in.size() < 2 + methods) return;
  const QByteArray offered = m_in.mid(2, methods);
  m_in.remove(0, 2 + methods);
  if (!offered.contains(char(0x00))) {
    m_client->write(QByteArray("\x05\xff", 2));
    m_phase = Phase::Done;
    m_client->disconnectFromHost();
    return;
  }
  m_client->write(QByteArray("\x05\x00", 2));
  m_phase = Phase::SocksRequest;
}

void ProxySession::parseSocksRequest() {
  if (m_in.size() < 5) return;
  const auto at = [this](int i) { return static_cast<unsigned char>(m_in.at(i)); };
  const int atyp = at(3);
  int length = 0;
  if (atyp == 0x01) length = 4 + 4 + 2;
  else if (atyp == 0x04) length = 4 + 16 + 2;
  else if (atyp == 0x03) length = 4 + 1 + at(4) + 2;
  else {
    fail(Failure::General, QStringLiteral("unsupported address type"));
    return;
  }
  if (m_in.size() < length) return;
  const int command = at(1);
  m_dest.port = static_cast<quint16>((at(length - 2) << 8) | at(length - 1));
  if (atyp == 0x01) {
    m_dest.address = QHostAddress(qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(m_in.constData() + 4)));
  } else if (atyp == 0x04) {
    m_dest.address = QHostAddress(reinterpret_cast<const quint8 *>(m_in.constData() + 4));
  } else {
    const QString name = QString::fromLatin1(m_in.mid(5, at(4))).toLower();
    QHostAddress literal;
    if (literal.setAddress(name)) m_dest.address = literal;
    else m_dest.domain = name;
  }
  m_in.remove(0, length);
  if (command != 0x01) {
    m_phase = Phase::Done;
    m_client->write(QByteArray("\x05\x07\x00\x01\x00\x00\x00\x00\x00\x00", 10));
    m_client->disconnectFromHost();
    return;
  }
  m_kind = Kind::Socks;
  m_phase = Phase::Routing;
  route(0);
}

void ProxySession::parseHttpHeader() {
  const qsizetype end = m_in.indexOf("\r\n\r\n");
  if (end < 0) {
    if (m_in.size() > kMaxHeader) fail(Failure::BadRequest, QStringLiteral("request head too large"));
    return;
  }
  const QByteArray head = m_in.left(end);
  m_in.remove(0, end + 4);
  QList<QByteArray> lines = head.split('\n');
  for (QByteArray &l : lines) l = l.trimmed();
  const QList<QByteArray> requestLine = lines.value(0).split(' ');
  if (requestLine.size() != 3) {
    fail(Failure::BadRequest, QStringLiteral("malformed request line"));
    return;
  }
  const QByteArray method = requestLine.at(0);
  const QByteArray version = requestLine.at(2);
  QString host;
  quint16 port = 0;
  if (method == "CONNECT") {
    if (!splitHostPort(QString::fromLatin1(requestLine.at(1)), &host, &port)) {
      fail(Failure::BadRequest, QStringLiteral("bad CONNECT target"));
      return;
    }
    m_kind = Kind::HttpConnect;
  } else {
    const QUrl url(QString::fromLatin1(requestLine.at(1)), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("http") || url.host().isEmpty()) {
      fail(Failure::BadRequest, QStringLiteral("not an absolute http address"));
      return;
    }
    host = url.host();
    port = static_cast<quint16>(url.port(80));
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty()) path = "/";
    if (url.hasQuery()) path += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    // One request per connection: each may go to another host and another outbound.
    QByteArray out = method + ' ' + path + ' ' + version + "\r\n";
    bool hasHost = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QByteArray name = lines.at(i).left(lines.at(i).indexOf(':')).trimmed().toLower();
      if (name == "proxy-connection" || name == "proxy-authorization" || name == "connection" || name == "keep-alive") continue;
      if (name == "host") hasHost = true;
      out += lines.at(i) + "\r\n";
    }
    if (!hasHost) out += "Host: " + url.authority(QUrl::FullyEncoded).toLatin1() + "\r\n";
    out += "Connection: close\r\n\r\n";
    m_forward = out;
    m_kind = Kind::HttpForward;
  }
  QHostAddress literal;
  if (literal.setAddress(host)) m_dest.address = literal;
  else m_dest.domain = host.toLower();
  m_dest.port = port;
  m_phase = Phase::Routing;
  route(0);
}

void ProxySession::route(int fromRule) {
  const Router::Step step = m_ctx.router->evaluate(m_dest, fromRule);
  switch (step.kind) {
    case Router::Step::Resolve: {
      const int next = step.next;
      const QString strategy = step.strategy;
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
  if (strategy == QLatin1String("ipv4_only")) m_dest.address = v4;
  else if (strategy == QLatin1String("ipv6_only")) m_dest.address = v6;
  else if (strategy == QLatin1String("prefer_ipv6")) m_dest.address = v6.isNull() ? v4 : v6;
  else m_dest.address = v4.isNull() ? v6 : v4;
  if (m_dest.address.isNull())
    EngineLog::debug(QStringLiteral("[%1] router: cannot resolve %2: %3").arg(m_id).arg(m_dest.domain, info.errorString()));
  route(nextRule);
}

void ProxySession::dial(const OutboundConfig &outbound) {
  m_outbound = &outbound;
  EngineLog::debug(QStringLiteral("[%1] inbound/mixed[%2]: connection to %3 via %4[%5]")
                       .arg(m_id).arg(m_ctx.inboundTag, target(), outbound.type, outbound.tag));
  if (outbound.type == QLatin1String("block")) {
    fail(Failure::NotAllowed, QStringLiteral("blocked"));
    return;
  }
  m_phase = Phase::Dialing;
  m_upstream = new QTcpSocket(this);
  tune(m_upstream);
  connect(m_upstream, &QTcpSocket::connected, this, &ProxySession::onUpstreamConnected);
  connect(m_upstream, &QTcpSocket::readyRead, this, &ProxySession::onUpstreamData);
  connect(m_upstream, &QTcpSocket::disconnected, this, [this] { onSideClosed(m_upstream); });
  connect(m_upstream, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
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
  if (outbound.type == QLatin1String("direct")) {
    if (!m_dest.address.isNull()) m_upstream->connectToHost(m_dest.address, m_dest.port);
    else m_upstream->connectToHost(m_dest.domain, m_dest.port);
  } else {
    m_upstream->connectToHost(outbound.server, outbound.serverPort);
  }
}

QByteArray ProxySession::socksAddress() const {
  QByteArray out;
  // Names go to the proxy as names: it resolves them where the traffic leaves.
  if (!m_dest.domain.isEmpty()) {
    const QByteArray name = m_dest.domain.toLatin1();
    out += char(0x03);
    out += char(name.size());
    out += name;
  } else if (m_dest.address.protocol() == QAbstractSocket::IPv4Protocol) {
    out += char(0x01);
    const quint32 v = m_dest.address.toIPv4Address();
    out += char(v >> 24);
    out += char(v >> 16);
    out += char(v >> 8);
    out += char(v);
  } else {
    out += char(0x04);
    const Q_IPV6ADDR v6 = m_dest.address.toIPv6Address();
    out += QByteArray(reinterpret_cast<const char *>(v6.c), 16);
  }
  out += char(m_dest.port >> 8);
  out += char(m_dest.port & 0xff);
  return out;
}

void ProxySession::onUpstreamConnected() {
  const QString type = m_outbound->type;
  if (type == QLatin1String("direct")) {
    upstreamReady();
  } else if (type == QLatin1String("socks")) {
    m_up = Up::SocksGreeting;
    if (m_outbound->username.isEmpty()) m_upstream->write(QByteArray("\x05\x01\x00", 3));
    else m_upstream->write(QByteArray("\x05\x02\x00\x02", 4));
  } else {
    m_up = Up::HttpConnect;
    const QByteArray authority = target().toLatin1();
    QByteArray request = "CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n";
    if (!m_outbound->username.isEmpty())
      request += "Proxy-Authorization: Basic " + (m_outbound->username + QLatin1Char(':') + m_outbound->password).toUtf8().toBase64() + "\r\n";
    request += "\r\n";
    m_upstream->write(request);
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
  const auto at = [this](int i) { return static_cast<unsigned char>(m_upIn.at(i)); };
  const QString where = QStringLiteral("%1[%2]").arg(m_outbound->type, m_outbound->tag);
  while (true) {
    switch (m_up) {
      case Up::SocksGreeting: {
        if (m_upIn.size() < 2) return;
        const int method = at(1);
        m_upIn.remove(0, 2);
        if (method == 0x02 && !m_outbound->username.isEmpty()) {
          const QByteArray user = m_outbound->username.toUtf8().left(255);
          const QByteArray pass = m_outbound->password.toUtf8().left(255);
          m_upstream->write(char(0x01) + QByteArray(1, char(user.size())) + user + QByteArray(1, char(pass.size())) + pass);
          m_up = Up::SocksAuth;
        } else if (method == 0x00) {
          m_upstream->write(QByteArray("\x05\x01\x00", 3) + socksAddress());
          m_up = Up::SocksConnect;
        } else {
          fail(Failure::General, where + QStringLiteral(": proxy refused every authentication method"));
          return;
        }
        break;
      }
      case Up::SocksAuth:
        if (m_upIn.size() < 2) return;
        if (at(1) != 0x00) {
          fail(Failure::General, where + QStringLiteral(": proxy refused the user name or password"));
          return;
        }
        m_upIn.remove(0, 2);
        m_upstream->write(QByteArray("\x05\x01\x00", 3) + socksAddress());
        m_up = Up::SocksConnect;
        break;
      case Up::SocksConnect: {
        if (m_upIn.size() < 5) return;
        int length = 0;
        if (at(3) == 0x01) length = 4 + 4 + 2;
        else if (at(3) == 0x04) length = 4 + 16 + 2;
        else if (at(3) == 0x03) length = 4 + 1 + at(4) + 2;
        else {
          fail(Failure::General, where + QStringLiteral(": malformed proxy reply"));
          return;
        }
        if (m_upIn.size() < length) return;
        const int reply = at(1);
        m_upIn.remove(0, length);
        if (reply != 0x00) {
          fail(reply == 0x05 ? Failure::Refused : reply == 0x02 ? Failure::NotAllowed
               : (reply == 0x03 || reply == 0x04) ? Failure::Unreachable : Failure::General,
               where + QStringLiteral(": proxy answered %1").arg(reply));
          return;
        }
        upstreamReady();
        return;
      }
      case Up::HttpConnect: {
        const qsizetype end = m_upIn.indexOf("\r\n\r\n");
        if (end < 0) {
          if (m_upIn.size() > kMaxHeader) fail(Failure::General, where + QStringLiteral(": proxy answer too large"));
          return;
        }
        const QList<QByteArray> status = m_upIn.left(m_upIn.indexOf("\r\n")).split(' ');
        m_upIn.remove(0, end + 4);
        if (status.size() < 2 || status.at(1) != "200") {
          fail(Failure::Refused, where + QStringLiteral(": proxy answered %1").arg(QString::fromLatin1(status.value(1))));
          return;
        }
        upstreamReady();
        return;
      }
      default:
        return;
    }
  }
}

void ProxySession::upstreamReady() {
  m_up = Up::Ready;
  m_phase = Phase::Relay;
  switch (m_kind) {
    case Kind::Socks:
      m_client->write(QByteArray("\x05\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10));
      break;
    case Kind::HttpConnect:
      m_client->write("HTTP/1.1 200 Connection established\r\n\r\n");
      break;
    case Kind::HttpForward:
      m_in.prepend(m_forward);
      m_forward.clear();
      break;
  }
  if (!m_in.isEmpty()) {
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
  if (m_client->state() == QAbstractSocket::UnconnectedState) onSideClosed(m_client);
  if (m_upstream && m_upstream->state() == QAbstractSocket::UnconnectedState) onSideClosed(m_upstream);
}

void ProxySession::pump(QTcpSocket *from, QTcpSocket *to, bool upward) {
  if (!from || !to || m_phase != Phase::Relay) return;
  while (from->bytesAvailable() > 0 && to->bytesToWrite() < kHighWater) {
    const QByteArray chunk = from->read(kChunk);
    if (chunk.isEmpty()) break;
    if (upward) m_ctx.meter->addUp(chunk.size());
    else m_ctx.meter->addDown(chunk.size());
    to->write(chunk);
    // Hand the bytes to the kernel now rather than on the next turn of the event loop.
    to->flush();
  }
}

void ProxySession::onSideClosed(QTcpSocket *side) {
  if (m_phase == Phase::Relay) {
    // Hand over what the closed side still had buffered, then close the other side once it is written.
    QTcpSocket *other = side == m_client ? m_upstream.data() : m_client.data();
    if (other) {
      const QByteArray rest = side->readAll();
      if (!rest.isEmpty()) {
        if (side == m_client) m_ctx.meter->addUp(rest.size());
        else m_ctx.meter->addDown(rest.size());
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

void ProxySession::fail(Failure failure, const QString &reason) {
  EngineLog::debug(QStringLiteral("[%1] inbound/mixed[%2]: %3: %4").arg(m_id).arg(m_ctx.inboundTag, target(), reason));
  if (m_outbound && m_outbound->type != QLatin1String("direct") && m_outbound->type != QLatin1String("block"))
    EngineLog::warn(QStringLiteral("outbound/%1[%2]: connection failed: %3").arg(m_outbound->type, m_outbound->tag, reason));
  const bool wasHandshake = m_phase != Phase::Relay && m_phase != Phase::Done;
  m_phase = Phase::Done;
  if (m_upstream) m_upstream->abort();
  if (m_client && wasHandshake && m_client->state() == QAbstractSocket::ConnectedState) {
    if (m_kind == Kind::Socks) {
      char code = 0x01;
      if (failure == Failure::NotAllowed) code = 0x02;
      else if (failure == Failure::Unreachable) code = 0x04;
      else if (failure == Failure::Refused) code = 0x05;
      QByteArray reply("\x05\x01\x00\x01\x00\x00\x00\x00\x00\x00", 10);
      reply[1] = code;
      m_client->write(reply);
    } else {
      const QByteArray status = failure == Failure::BadRequest ? "400 Bad Request"
                                : failure == Failure::NotAllowed ? "403 Forbidden"
                                                                 : "502 Bad Gateway";
      m_client->write("HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    }
    m_client->disconnectFromHost();
  } else if (m_client) {
    m_client->abort();
  }
  maybeFinish();
}

void ProxySession::maybeFinish() {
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
  deleteLater();
}

/*
 * Forwards the machine's redirected DNS queries over TCP. onReadyRead() takes each datagram from
 * the loopback socket and picks where to connect from the resolver's detour: the resolver itself
 * when direct, the node's pre-resolved address otherwise, nowhere when blocked. It then starts an
 * Exchange, which walks its own steps: an optional SOCKS5 or HTTP CONNECT handshake with the node,
 * the length-prefixed query, then the length-prefixed answer. Its callback sends that answer back
 * as a datagram to the program that asked; on any failure or after five seconds nothing is sent
 * and the exchange deletes itself.
 */
#include "dns_forwarder.h"

#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include "engine_log.h"
#include "http_proxy_codec.h"
#include "socks5_codec.h"
#include "upstream_mark.h"

namespace {
// An exchange not finished within this time is dropped without an answer.
constexpr std::chrono::milliseconds kQueryTimeout = std::chrono::seconds(5);
// Larger datagrams are cut to this size on receipt; 4096 also fits the two-byte length prefix.
constexpr qsizetype kMaxQuery = 4096;

// One query: connects (through the detour when there is one), sends the query with its two-byte length as
// DNS over TCP does, and hands the answer to done(). Deletes itself.
class Exchange : public QObject {
 public:
  Exchange(const OutboundConfig *detour, const QHostAddress &connectTo, quint16 connectPort,
           const Destination &resolver, QByteArray query, std::function<void(const QByteArray &)> done,
           QObject *parent)
      : QObject(parent), m_detour(detour), m_resolver(resolver), m_query(std::move(query)), m_done(std::move(done)) {
    // The engine's own connection must not go through an application proxy set in Qt.
    m_socket.setProxy(QNetworkProxy::NoProxy);
    connect(&m_socket, &QTcpSocket::connected, this, [this] { onConnected(); });
    connect(&m_socket, &QTcpSocket::readyRead, this, [this] { onData(); });
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] { finish(); });
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { finish(); });
    m_timer.start(kQueryTimeout);
    // Marked before connecting, so the capture rules skip this socket from its first packet
    // instead of redirecting the query back into the engine.
    UpstreamMark::apply(&m_socket, connectTo);
    m_socket.connectToHost(connectTo, connectPort);
  }

 private:
  enum class Step { Greeting, Auth, Connect, HttpConnect, Answer };

  // Big-endian length, then the query: a 300-byte query is prefixed with the bytes 0x01 and 0x2C.
  QByteArray framed() const {
    QByteArray out;
    out.append(char(m_query.size() >> 8)).append(char(m_query.size() & 0xff)).append(m_query);
    return out;
  }
  void onConnected() {
    // No detour or a direct one sends the query at once; "socks" starts the SOCKS5 greeting,
    // offering user/password only when a username is set; any other type is treated as an HTTP
    // proxy and asked to CONNECT to the resolver.
    if (!m_detour || m_detour->type == QLatin1String("direct")) {
      m_step = Step::Answer;
      m_socket.write(framed());
    } else if (m_detour->type == QLatin1String("socks")) {
      m_step = Step::Greeting;
      m_socket.write(socks5::greeting(!m_detour->username.isEmpty()));
    } else {
      m_step = Step::HttpConnect;
      m_socket.write(http_proxy::connectRequest(m_resolver, m_detour->username, m_detour->password));
    }
  }
  void onData() {
    m_in += m_socket.readAll();
    // Loops so bytes left over from one step are parsed by the next without waiting for more data,
    // for example a method choice and a connect reply arriving in one read; break continues,
    // return waits.
    for (;;) {
      switch (m_step) {
        case Step::Greeting: {
          const auto choice = socks5::parseMethodChoice(m_in);
          if (choice.status == ParseStatus::NeedMore) return;
          if (choice.status == ParseStatus::Malformed) return finish();
          m_in.remove(0, choice.consumed);
          // Password authentication is sent only when the node chose it and a username is
          // configured; a choice of no authentication goes straight to CONNECT; anything else ends
          // the exchange.
          if (choice.value == socks5::Method::UserPassword && !m_detour->username.isEmpty()) {
            m_socket.write(socks5::passwordRequest(m_detour->username, m_detour->password));
            m_step = Step::Auth;
          } else if (choice.value == socks5::Method::NoAuthentication) {
            m_socket.write(socks5::connectRequest(m_resolver));
            m_step = Step::Connect;
          } else {
            return finish();
          }
          break;
        }
        case Step::Auth: {
          const auto status = socks5::parsePasswordStatus(m_in);
          if (status.status == ParseStatus::NeedMore) return;
          if (!status.value) return finish();
          m_in.remove(0, status.consumed);
          m_socket.write(socks5::connectRequest(m_resolver));
          m_step = Step::Connect;
          break;
        }
        case Step::Connect: {
          const auto reply = socks5::parseReply(m_in);
          if (reply.status == ParseStatus::NeedMore) return;
          if (reply.status == ParseStatus::Malformed || reply.value != socks5::Reply::Succeeded) return finish();
          m_in.remove(0, reply.consumed);
          m_socket.write(framed());
          m_step = Step::Answer;
          break;
        }
        case Step::HttpConnect: {
          const auto answer = http_proxy::parseConnectAnswer(m_in);
          if (answer.status == ParseStatus::NeedMore) return;
          // Only status "200" opens the tunnel.
          if (answer.status == ParseStatus::Malformed || answer.value != "200") return finish();
          m_in.remove(0, answer.consumed);
          m_socket.write(framed());
          m_step = Step::Answer;
          break;
        }
        case Step::Answer: {
          if (m_in.size() < 2) return;
          // Read the same way framed() writes it; nothing is delivered until the whole answer has
          // arrived, and bytes beyond it are ignored.
          const int length = (quint8(m_in.at(0)) << 8) | quint8(m_in.at(1));
          if (m_in.size() < 2 + length) return;
          m_done(m_in.mid(2, length));
          // Cleared so the answer is delivered at most once.
          m_done = nullptr;
          return finish();
        }
      }
    }
  }
  // Reached on success, socket error, timeout or a refused handshake; the flag makes every later
  // call do nothing.
  void finish() {
    if (m_finished) return;
    m_finished = true;
    m_timer.stop();
    m_socket.abort();
    deleteLater();
  }

  const OutboundConfig *m_detour;
  Destination m_resolver;
  QByteArray m_query;
  std::function<void(const QByteArray &)> m_done;
  QTcpSocket m_socket;
  QTimer m_timer;
  QByteArray m_in;
  Step m_step = Step::Greeting;
  bool m_finished = false;
};
}  // namespace

DnsForwarder::DnsForwarder(const EngineConfig &config, const DnsServerConfig &server,
                           QHash<QString, QHostAddress> nodeAddresses, QObject *parent)
    : QObject(parent), m_config(config), m_server(server), m_nodeAddresses(std::move(nodeAddresses)) {
  connect(&m_socket, &QUdpSocket::readyRead, this, &DnsForwarder::onReadyRead);
}

bool DnsForwarder::listen(QString *error) {
  // Port 0 lets the system choose; port() returns it for the capture rules.
  if (!m_socket.bind(QHostAddress::LocalHost, 0)) {
    *error = QStringLiteral("system-wide mode: DNS: cannot listen: %1").arg(m_socket.errorString());
    return false;
  }
  return true;
}

void DnsForwarder::onReadyRead() {
  while (m_socket.hasPendingDatagrams()) {
    const QNetworkDatagram datagram = m_socket.receiveDatagram(kMaxQuery);
    // Shorter than 12 bytes cannot hold a DNS header; such datagrams are dropped without an
    // answer.
    if (!datagram.isValid() || datagram.data().size() < 12) continue;
    // The detour and the resolver are worked out again for each datagram.
    const OutboundConfig *detour = m_server.detour.isEmpty() ? nullptr : m_config.outbound(m_server.detour);
    const Destination resolver = Destination::fromHost(m_server.server, m_server.serverPort);
    QHostAddress connectTo;
    quint16 connectPort = 0;
    if (!detour || detour->type == QLatin1String("direct")) {
      connectTo = resolver.address;
      connectPort = resolver.port;
    } else if (detour->type == QLatin1String("block")) {
      continue;
    } else {
      // The node is reached at the address looked up before capture began; a node missing from
      // that table, or a resolver written as a name, leaves connectTo null, and the query is
      // dropped.
      connectTo = m_nodeAddresses.value(detour->server);
      connectPort = detour->serverPort;
    }
    if (connectTo.isNull()) {
      EngineLog::debug(QStringLiteral("system-wide mode: DNS: no address for %1").arg(m_server.tag));
      continue;
    }
    const QHostAddress sender = datagram.senderAddress();
    const quint16 senderPort = static_cast<quint16>(datagram.senderPort());
    // Guards the callback, since the exchange may finish after the forwarder's socket is gone.
    QPointer<QUdpSocket> socket(&m_socket);
    // The exchange is a child of the forwarder and deletes itself when done, so no pointer to it
    // is kept.
    new Exchange(detour, connectTo, connectPort, resolver, datagram.data(),
                 [socket, sender, senderPort](const QByteArray &answer) {
                   if (socket) socket->writeDatagram(answer, sender, senderPort);
                 },
                 this);
  }
}

/*
 * Checks whether the node an outbound points at answers. It connects straight to the node's
 * server, sends the first handshake message for its type, and reports once whether a well-formed
 * answer came back and after how many milliseconds. start wires the socket and a timeout,
 * onConnected writes, and onData parses. Every outcome (socket error, timeout or answer) goes
 * through finish, which m_done limits to one run before the object deletes itself.
 */
#include "node_probe.h"

#include "upstream_mark.h"

#include <QNetworkProxy>
#include <QTimer>

#include "http_proxy_codec.h"
#include "socks5_codec.h"

NodeProbe::NodeProbe(const OutboundConfig &outbound, int timeoutMs, QObject *parent)
    : QObject(parent), m_outbound(outbound), m_timeoutMs(timeoutMs) {}

const OutboundConfig *NodeProbe::nodeOutbound(const EngineConfig &config) {
  auto isNode = [](const OutboundConfig *o) {
    return o && (o->type == QLatin1String("socks") || o->type == QLatin1String("http"));
  };
  // The route's final outbound is preferred; otherwise the first socks or http outbound in list
  // order is used.
  const OutboundConfig *final = config.outbound(config.finalOutbound);
  if (isNode(final)) return final;
  for (const OutboundConfig &o : config.outbounds) {
    if (isNode(&o)) return &o;
  }
  return nullptr;
}

void NodeProbe::start() {
  m_clock.start();
  m_socket = new QTcpSocket(this);
  // NoProxy keeps any application-wide proxy setting from carrying the probe somewhere other than
  // the node.
  m_socket->setProxy(QNetworkProxy::NoProxy);
  connect(m_socket, &QTcpSocket::connected, this, &NodeProbe::onConnected);
  connect(m_socket, &QTcpSocket::readyRead, this, &NodeProbe::onData);
  connect(m_socket, &QTcpSocket::errorOccurred, this, [this] { finish(false); });
  // Parented to this, so the timer cannot fire after deleteLater; if it fires after an answer,
  // finish returns at once.
  QTimer::singleShot(m_timeoutMs, this, [this] { finish(false); });
  // Marked like every upstream socket, so the system-wide mode never captures the engine's own look.
  UpstreamMark::apply(m_socket, QHostAddress(m_outbound.server));
  m_socket->connectToHost(m_outbound.server, m_outbound.serverPort);
}

void NodeProbe::onConnected() {
  if (m_outbound.type == QLatin1String("socks")) {
    m_socket->write(socks5::greeting(!m_outbound.username.isEmpty()));
  } else {
    // The node's own address as the destination: the answer's status line is all the probe reads.
    const Destination self = Destination::fromHost(m_outbound.server, m_outbound.serverPort);
    m_socket->write(http_proxy::connectRequest(self, m_outbound.username, m_outbound.password));
  }
}

void NodeProbe::onData() {
  m_in += m_socket->readAll();
  if (m_outbound.type == QLatin1String("socks")) {
    const auto choice = socks5::parseMethodChoice(m_in);
    if (choice.status == ParseStatus::NeedMore) return;
    // A malformed method choice ends the probe as unreachable, just like an error; only Parsed
    // counts as reachable.
    finish(choice.status == ParseStatus::Parsed);
  } else {
    const auto answer = http_proxy::parseConnectAnswer(m_in);
    if (answer.status == ParseStatus::NeedMore) {
      // An answer still incomplete after 16 KiB ends the probe, so a peer that never finishes its
      // status line cannot make the buffer grow without bound.
      if (m_in.size() > 16 * 1024) finish(false);
      return;
    }
    finish(answer.status == ParseStatus::Parsed);
  }
}

void NodeProbe::finish(bool reachable) {
  if (m_done) return;
  m_done = true;
  // m_done is already set, so any error the abort raises reaches finish and returns at once.
  if (m_socket) m_socket->abort();
  emit finished(reachable, m_clock.elapsed());
  deleteLater();
}

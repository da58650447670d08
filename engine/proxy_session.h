#pragma once

#include <QByteArray>
#include <QHostInfo>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>

#include "router.h"
#include "socks5_codec.h"

class SocketRelay;
class TrafficMeter;

struct SessionContext {
  const EngineConfig *config = nullptr;
  const Router *router = nullptr;
  TrafficMeter *meter = nullptr;
  QString inboundTag;
  // Takes over established connections; without one, the session relays them itself.
  SocketRelay *relay = nullptr;
};

// One client connection of the mixed inbound: detects SOCKS5 or HTTP from the first byte, reads the
// destination, routes it, opens the chosen outbound (directly, or through a SOCKS5 or HTTP proxy), answers
// the client and then hands both sockets to the relay (or relays bytes both ways itself, counting them).
// Deletes itself when both sides are closed or handed over.
class ProxySession : public QObject {
  Q_OBJECT
 public:
  ProxySession(QTcpSocket *client, const SessionContext &context, quint64 id, QObject *parent = nullptr);
  ~ProxySession() override;

  // already: bytes read from the client before (greeted: its SOCKS5 greeting was answered and they start
  // with the request); remaining: what is left of its handshake time.
  void start(const QByteArray &already = {}, bool greeted = false,
             std::chrono::milliseconds remaining = handshakeTimeout());
  // For a connection the system-wide mode redirected here: the destination is already known (the
  // connection's original one) and the program speaks no proxy protocol, so nothing is answered to it.
  void startTransparent(const Destination &destination);
  // Closes both sides at once (engine shutdown).
  void abort();

  // How long a client has to finish its greeting and request (SOCKS5) or its head (HTTP).
  static std::chrono::milliseconds handshakeTimeout();

 signals:
  void finished();

 private:
  enum class Phase { Detect, SocksGreeting, SocksRequest, HttpHeader, Routing, Dialing, Relay, Done };
  // Set from the first byte, so every answer, failures included, is in the program's own protocol.
  enum class Kind { Socks, Http, Transparent };
  enum class Up { Connecting, SocksGreeting, SocksAuth, SocksConnect, HttpConnect, Ready };
  enum class Failure { General, NotAllowed, Unreachable, Refused, BadRequest };

  void onClientData();
  void onHandshakeTimeout();
  void readSocksGreeting();
  void readSocksRequest();
  void readHttpHead();
  // Answers a SOCKS request the engine will not carry out, then closes.
  void refuseSocks(socks5::Reply code, const QString &reason);
  void route(int fromRule);
  void onResolved(const QHostInfo &info, int nextRule, const QString &strategy);
  void dial(const OutboundConfig &outbound);
  void onUpstreamConnected();
  void onUpstreamData();
  // One step of the outbound handshake on the bytes in m_upIn; false while it waits for more.
  bool upstreamStep();
  void upstreamReady();
  // Gives both sockets to m_ctx.relay with the bytes the handshake holds; false when they cannot go (a side
  // already closed, bytes still waiting in a socket's write buffer, no descriptors left).
  bool handOver(const QByteArray &answer);
  void fail(Failure failure, const QString &reason);
  void pump(QTcpSocket *from, QTcpSocket *to, bool upward);
  void onSideClosed(QTcpSocket *side);
  void maybeFinish();

  SessionContext m_ctx;
  quint64 m_id;
  QPointer<QTcpSocket> m_client;
  QPointer<QTcpSocket> m_upstream;
  Phase m_phase = Phase::Detect;
  Kind m_kind = Kind::Socks;
  Up m_up = Up::Connecting;
  const OutboundConfig *m_outbound = nullptr;
  Destination m_dest;
  QByteArray m_in;       // client bytes read during the handshake, sent upstream once relaying
  QByteArray m_upIn;     // upstream bytes read during the outbound handshake
  QByteArray m_forward;  // rewritten request head for a plain HTTP request
  QTimer m_handshakeTimer;
  int m_lookupId = -1;
  bool m_finished = false;
};

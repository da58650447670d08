#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <chrono>

#include "destination.h"
#include "engine_config.h"

class QTcpSocket;
class QUdpSocket;
class QHostInfo;

// UDP to any destination through one outbound: datagrams go out with sendTo() and answers come back as
// datagram(). A "direct" outbound is a plain UDP socket of its own (names are resolved by the system);
// a "socks" outbound holds a SOCKS5 UDP ASSOCIATE: a TCP control connection to the node (user name and
// password when configured) and a UDP socket that talks to the relay the node names, so names travel to
// the node unresolved. Any other outbound cannot carry UDP: the association fails at once.
//
// A direct association passes on answers only from addresses it has sent to (any port of them: the
// address-dependent filtering NATs use), so a stranger who learns its port cannot reach the program.
//
// The association lives on the thread that opened it. It ends (closed(), emitted once) when the control
// connection closes, on a socket error, after idleTimeout() without a datagram either way, or on close().
// Datagrams sent before ready() wait (a few dozen at most; more are dropped, as UDP may).
class UdpAssociation : public QObject {
  Q_OBJECT
 public:
  // Never null; a failure (unusable outbound type, node unreachable, refused) is reported by failed()
  // on a later turn of the event loop, so the caller can connect to the signals first.
  static UdpAssociation *open(const OutboundConfig &outbound, QObject *parent = nullptr);
  // True for the outbound types that can carry UDP.
  static bool carriesUdp(const OutboundConfig &outbound);
  // 60 s; BREVANE_ENGINE_UDP_IDLE_TIMEOUT_MS in the environment sets another time, for tests.
  static std::chrono::milliseconds idleTimeout();
  ~UdpAssociation() override;

  bool isReady() const { return m_state == State::Ready; }
  bool isClosed() const { return m_state == State::Closed; }
  const OutboundConfig &outbound() const { return m_outbound; }

  void sendTo(const Destination &to, const QByteArray &payload);
  void close();

 signals:
  void ready();
  void failed(const QString &reason);
  void datagram(const Destination &from, const QByteArray &payload);
  void closed();

 private:
  enum class State { Opening, Ready, Closed };
  enum class Control { Connecting, Greeting, Auth, Associate, Done };

  explicit UdpAssociation(const OutboundConfig &outbound, QObject *parent);
  void start();
  void startDirect();
  void startSocks();
  void onControlData();
  // One step of the handshake on m_controlIn; false while it waits for more bytes.
  bool controlStep();
  void becomeReady();
  void fail(const QString &reason);
  void onUdpReadable();
  void sendNow(const Destination &to, const QByteArray &payload);
  void onResolved(const QString &name, const QHostInfo &info);
  void writeDirect(const QByteArray &payload, const QHostAddress &address, quint16 port);
  void touch();
  QString where() const;

  OutboundConfig m_outbound;
  State m_state = State::Opening;
  Control m_control = Control::Connecting;
  QPointer<QTcpSocket> m_tcp;
  QPointer<QUdpSocket> m_udp;
  QByteArray m_controlIn;
  QHostAddress m_relayAddress;  // socks: where the node's relay listens
  quint16 m_relayPort = 0;
  QList<QPair<Destination, QByteArray>> m_waiting;              // sent before ready()
  QHash<QString, QHostAddress> m_resolved;                      // direct: names already looked up
  QHash<QString, QList<QPair<quint16, QByteArray>>> m_lookups;  // direct: datagrams per pending name
  QHash<QString, int> m_lookupIds;
  QSet<QHostAddress> m_sentTo;  // direct: where datagrams went, so answers from there are let through
  QTimer m_idle;
  QTimer m_handshake;
};

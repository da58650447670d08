#pragma once

#include <QHash>
#include <QHostAddress>
#include <QHostInfo>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QUdpSocket>

#include "proxy_session.h"
#include "socks5_codec.h"

class UdpAssociation;

// The inbound side of a SOCKS5 UDP ASSOCIATE: a UDP socket on the address the program reached the inbound
// at, announced in the reply on the control connection. Each datagram the program sends (RFC 1928 header,
// FRAG 0 only) is routed by the rules like a connection and sent through the chosen outbound's
// UdpAssociation (one per outbound, opened on first use); answers come back with the header naming where
// they came from. Only the program that asked may use the relay: datagrams must come from the control
// connection's peer address (and from the port the request named, or else from the port of the first
// datagram); anything else is dropped. The relay is a child of the session that owns the control
// connection and ends with it.
class SocksUdpRelay : public QObject {
  Q_OBJECT
 public:
  SocksUdpRelay(QTcpSocket *control, const SessionContext &context, quint64 id, const Destination &requested,
                QObject *parent);
  ~SocksUdpRelay() override;

  // Binds the relay and answers the request on the control connection; on failure the answer is a
  // failure and the control connection is closed.
  bool start();

 private:
  struct Pending {
    Destination to;
    QByteArray payload;
    int nextRule = 0;
  };

  void onClientReadable();
  void route(Pending datagram);
  void onResolved(const QString &key, const QHostInfo &info, const QString &strategy);
  void forward(const QString &outboundTag, const Destination &to, const QByteArray &payload);
  void onAnswer(const Destination &from, const QByteArray &payload);
  QString prefix() const;

  QPointer<QTcpSocket> m_control;
  SessionContext m_ctx;
  quint64 m_id;
  QUdpSocket m_socket;
  QHostAddress m_clientAddress;
  quint16 m_clientPort = 0;                         // 0 until known
  QHash<QString, UdpAssociation *> m_associations;  // by outbound tag
  QHash<QString, QHostAddress> m_resolved;          // by name and strategy
  QHash<QString, QList<Pending>> m_lookups;         // datagrams waiting for a name, by name and strategy
  QList<int> m_lookupIds;
};

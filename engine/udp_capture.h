#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QSocketNotifier>

#include "proxy_session.h"

class UdpAssociation;

// The system-wide mode's UDP: the TPROXY rules (nft_rules.h) hand every captured datagram to a transparent
// socket on 127.0.0.1 (IPv4) or ::1 (IPv6), which learns each datagram's original destination (IP_RECVORIGDSTADDR). A flow is one
// program socket talking to one destination: routed once by the rules, carried by a UdpAssociation of the
// chosen outbound (direct, or the node's UDP ASSOCIATE), answered from a transparent socket bound to the
// destination, so the program sees its answers come from where it sent. Answers from any other address are
// dropped (a connected program socket would drop them anyway). A flow ends with its association: after
// UdpAssociation::idleTimeout() without a datagram either way, or when the node closes it.
class UdpCapture : public QObject {
  Q_OBJECT
 public:
  UdpCapture(const SessionContext &context, QObject *parent = nullptr);
  ~UdpCapture() override;

  // The IPv4 socket is needed; the IPv6 one is opened where this machine has IPv6 (port6() 0 otherwise).
  bool listen(QString *error);
  quint16 port() const { return m_port[0]; }
  quint16 port6() const { return m_port[1]; }
  void close();
  int flowCount() const { return static_cast<int>(m_flows.size()); }

 private:
  struct Flow;
  using Key = QPair<QString, QString>;  // program "address:port", destination "address:port"

  void onReadable(int index);
  void accept(const Destination &source, const Destination &destination, const QByteArray &payload);
  void answer(Flow *flow, const Destination &from, const QByteArray &payload);
  void drop(const Key &key);

  SessionContext m_ctx;
  int m_fd[2] = {-1, -1};  // IPv4, IPv6
  quint16 m_port[2] = {0, 0};
  QSocketNotifier *m_notifier[2] = {nullptr, nullptr};
  QHash<Key, Flow *> m_flows;
  quint64 m_nextId = 1;
};

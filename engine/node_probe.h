#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>

#include "engine_config.h"

// One bounded look at the node the engine sends traffic to: a TCP connection to the outbound's own server
// and the first step of its handshake (a SOCKS5 greeting answered with a method choice, or an HTTP proxy
// answering a CONNECT to the node's own address with any status line). Nothing is sent to any other address.
// Emits finished once, then deletes itself.
class NodeProbe : public QObject {
  Q_OBJECT
 public:
  NodeProbe(const OutboundConfig &outbound, int timeoutMs, QObject *parent = nullptr);
  void start();

  // The outbound a probe looks at: the route's final outbound when it goes to a node, else the first socks or
  // http outbound; null when the configuration has no node at all.
  static const OutboundConfig *nodeOutbound(const EngineConfig &config);

 signals:
  void finished(bool reachable, qint64 ms);

 private:
  void finish(bool reachable);
  void onConnected();
  void onData();

  OutboundConfig m_outbound;
  int m_timeoutMs;
  QTcpSocket *m_socket = nullptr;
  QByteArray m_in;
  QElapsedTimer m_clock;
  bool m_done = false;
};

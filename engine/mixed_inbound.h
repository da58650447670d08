#pragma once

#include <QSet>
#include <QTcpServer>

#include "proxy_session.h"

// The "mixed" inbound: SOCKS5 and HTTP proxy clients on one listening port.
class MixedInbound : public QObject {
  Q_OBJECT
 public:
  MixedInbound(const InboundConfig &config, const SessionContext &context, QObject *parent = nullptr);

  bool listen(QString *error);
  quint16 port() const { return m_server.serverPort(); }
  QHostAddress address() const { return m_server.serverAddress(); }
  const InboundConfig &config() const { return m_config; }
  // Stops accepting and drops every connection.
  void close();

 private:
  void onNewConnection();

  InboundConfig m_config;
  SessionContext m_context;
  QTcpServer m_server;
  QSet<ProxySession *> m_sessions;
  quint64 m_nextId = 1;
};

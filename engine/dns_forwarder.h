#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

#include "engine_config.h"

// The system-wide mode's answer to the machine's DNS queries: every query sent to port 53 anywhere is
// redirected here and asked again, over TCP, of the configured resolver through that resolver's detour (the
// node), so no query reaches the local network's resolver. The answer goes back to the program from the
// address it asked.
class DnsForwarder : public QObject {
  Q_OBJECT
 public:
  // nodeAddresses: outbound servers resolved before the capture began (a name looked up now would be
  // captured by this very forwarder).
  DnsForwarder(const EngineConfig &config, const DnsServerConfig &server,
               QHash<QString, QHostAddress> nodeAddresses, QObject *parent = nullptr);

  bool listen(QString *error);
  quint16 port() const { return m_socket.localPort(); }
  void close() { m_socket.close(); }

 private:
  void onReadyRead();

  const EngineConfig &m_config;
  DnsServerConfig m_server;
  QHash<QString, QHostAddress> m_nodeAddresses;
  QUdpSocket m_socket;
};

#include "mixed_inbound.h"

#include "engine_log.h"

MixedInbound::MixedInbound(const InboundConfig &config, const SessionContext &context, QObject *parent)
    : QObject(parent), m_config(config), m_context(context) {
  m_context.inboundTag = config.tag;
  connect(&m_server, &QTcpServer::newConnection, this, &MixedInbound::onNewConnection);
}

bool MixedInbound::listen(QString *error) {
  if (!m_server.listen(m_config.listen, m_config.listenPort)) {
    *error = QStringLiteral("inbound/mixed[%1]: cannot listen on %2:%3: %4")
                 .arg(m_config.tag, m_config.listen.toString())
                 .arg(m_config.listenPort)
                 .arg(m_server.errorString());
    return false;
  }
  EngineLog::info(QStringLiteral("inbound/mixed[%1]: listening on %2")
                      .arg(m_config.tag, m_config.listen.protocol() == QAbstractSocket::IPv6Protocol
                                             ? QStringLiteral("[%1]:%2").arg(m_config.listen.toString()).arg(port())
                                             : QStringLiteral("%1:%2").arg(m_config.listen.toString()).arg(port())));
  return true;
}

void MixedInbound::close() {
  m_server.close();
  const auto sessions = m_sessions;
  for (ProxySession *s : sessions) s->abort();
}

void MixedInbound::onNewConnection() {
  while (QTcpSocket *socket = m_server.nextPendingConnection()) {
    auto *session = new ProxySession(socket, m_context, m_nextId++, this);
    m_sessions.insert(session);
    connect(session, &ProxySession::finished, this, [this, session] { m_sessions.remove(session); });
    session->start();
  }
}

#include "session_worker.h"

#include <QTcpSocket>

void SessionWorker::accept(qintptr descriptor, quint64 id) {
  auto *socket = new QTcpSocket();
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    return;
  }
  auto *session = new ProxySession(socket, m_context, id, this);
  m_sessions.insert(session);
  connect(session, &ProxySession::finished, this, [this, session] { m_sessions.remove(session); });
  session->start();
}

void SessionWorker::abortAll() {
  const auto sessions = m_sessions;
  for (ProxySession *s : sessions) s->abort();
}

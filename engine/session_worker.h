#pragma once

#include <QObject>
#include <QSet>

#include "proxy_session.h"

// A relay thread's share of the connections. The listener hands it accepted sockets by descriptor; all of a
// connection's work then happens on this thread, so one busy transfer does not slow the others down.
class SessionWorker : public QObject {
  Q_OBJECT
 public:
  explicit SessionWorker(const SessionContext &context) : m_context(context) {}

  // Called on the worker's thread.
  // already: bytes read from it before (greeted: the SOCKS5 greeting was answered, the bytes start with the
  // request); remaining: what is left of its handshake time.
  void accept(qintptr descriptor, quint64 id, const QByteArray &already = {}, bool greeted = false,
              std::chrono::milliseconds remaining = ProxySession::handshakeTimeout());
  void abortAll();

 private:
  void onSessionFinished(ProxySession *session);

  SessionContext m_context;
  QSet<ProxySession *> m_sessions;
  qsizetype m_peak = 0;  // most sessions at once since memory was last handed back
  bool m_trimPending = false;
};

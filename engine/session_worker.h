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
  void accept(qintptr descriptor, quint64 id);
  void abortAll();

 private:
  void onSessionFinished(ProxySession *session);

  SessionContext m_context;
  QSet<ProxySession *> m_sessions;
  qsizetype m_peak = 0;  // most sessions at once since memory was last handed back
  bool m_trimPending = false;
};

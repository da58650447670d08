#include "session_worker.h"

#include <malloc.h>

#include <QTcpSocket>
#include <QTimer>

namespace {
// A burst this large (a flood of connections, a page opening hundreds of them) leaves the allocator holding
// memory the engine no longer uses; once most of it has ended, that memory goes back to the system.
constexpr qsizetype kBurst = 256;
constexpr qsizetype kBurstEndedDivisor = 8;
// Finished sessions are deleted on a later turn of the event loop, and the rest of a burst tends to end
// together: wait a moment so that one trim covers them.
constexpr std::chrono::milliseconds kTrimDelay = std::chrono::seconds(1);
}  // namespace

void SessionWorker::accept(qintptr descriptor, quint64 id, const QByteArray &already, bool greeted,
                           std::chrono::milliseconds remaining) {
  auto *socket = new QTcpSocket();
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    return;
  }
  auto *session = new ProxySession(socket, m_context, id, this);
  m_sessions.insert(session);
  m_peak = qMax(m_peak, m_sessions.size());
  connect(session, &ProxySession::finished, this, [this, session] { onSessionFinished(session); });
  session->start(already, greeted, remaining);
}

void SessionWorker::abortAll() {
  const auto sessions = m_sessions;
  for (ProxySession *s : sessions) s->abort();
}

void SessionWorker::onSessionFinished(ProxySession *session) {
  m_sessions.remove(session);
  if (m_peak < kBurst || m_sessions.size() > m_peak / kBurstEndedDivisor) return;
  m_peak = m_sessions.size();
  if (m_trimPending) return;
  m_trimPending = true;
  QTimer::singleShot(kTrimDelay, this, [this] {
    m_trimPending = false;
    // glibc keeps freed blocks in its arenas (one per relay thread) instead of returning them; this returns
    // them from every arena.
    malloc_trim(0);
  });
}

/*
 * Spreads the connections of one listening socket over one to four SessionWorker threads, choosing
 * each worker by connection id modulo the worker count. Without a relay in the context, the Qt
 * listener accepts and dispatch queues each descriptor. With a relay, FastInbound takes the
 * listening descriptor and returns the connections it leaves, with bytes already read, through
 * handOff. The destructor calls close, which must finish before the threads and workers go.
 */
#include "mixed_inbound.h"

#include <unistd.h>

#include "engine_log.h"
#include "fast_inbound.h"
#include "session_worker.h"

MixedInbound::MixedInbound(const InboundConfig &config, const SessionContext &context, QObject *parent)
    : QObject(parent), m_config(config), m_context(context) {
  m_context.inboundTag = config.tag;
  // At least one worker is always made, so the modulo in dispatch and handOff never divides by
  // zero; for example, 8 ideal threads give 4 and 0 give 1.
  const int count = qBound(1, QThread::idealThreadCount(), 4);
  for (int i = 0; i < count; ++i) {
    auto *thread = new QThread(this);
    thread->setObjectName(QStringLiteral("relay-%1").arg(i));
    // Made without a parent so moveToThread is allowed; the finished connection below deletes it
    // in its own thread once quit ends the loop.
    auto *worker = new SessionWorker(m_context);
    worker->moveToThread(thread);
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    thread->start();
    m_threads << thread;
    m_workers << worker;
  }
}

MixedInbound::~MixedInbound() { close(); }

bool MixedInbound::listen(QString *error) {
  if (!m_server.listen(m_config.listen, m_config.listenPort)) {
    *error = QStringLiteral("inbound/mixed[%1]: cannot listen on %2:%3: %4")
                 .arg(m_config.tag, m_config.listen.toString())
                 .arg(m_config.listenPort)
                 .arg(m_server.errorString());
    return false;
  }
  if (m_context.relay) {
    // The relay's loops accept from here on; the Qt listener only keeps the socket.
    m_server.pauseAccepting();
    // FastInbound is given the same id counter that dispatch draws from, and its hand-offs come
    // back through handOff.
    m_fast = std::make_unique<FastInbound>(m_context, &m_nextId, [this](FastInbound::HandOff off) {
      handOff(off.descriptor, off.id, std::move(off.bytes), off.greeted, off.remaining);
    });
    // If the relay cannot take the listening descriptor, the Qt listener resumes accepting, so
    // connections still reach dispatch.
    if (!m_fast->start(static_cast<int>(m_server.socketDescriptor()))) {
      m_fast.reset();
      m_server.resumeAccepting();
    }
  }
  EngineLog::info(
      QStringLiteral("inbound/mixed[%1]: listening on %2")
          .arg(m_config.tag, m_config.listen.protocol() == QAbstractSocket::IPv6Protocol
                                 ? QStringLiteral("[%1]:%2").arg(m_config.listen.toString()).arg(port())
                                 : QStringLiteral("%1:%2").arg(m_config.listen.toString()).arg(port())));
  return true;
}

void MixedInbound::close() {
  if (m_closed) return;
  m_closed = true;
  // No loop accepts or hands over any more once this returns; what was handed over is queued ahead of the
  // workers' abortAll below.
  if (m_fast) m_fast->stop();
  m_server.close();
  // BlockingQueuedConnection waits until each worker has run abortAll in its own thread, so the
  // threads are quit only after every session is dropped.
  for (SessionWorker *worker : m_workers)
    QMetaObject::invokeMethod(
        worker, [worker] { worker->abortAll(); }, Qt::BlockingQueuedConnection);
  for (QThread *thread : m_threads) {
    thread->quit();
    thread->wait();
  }
}

void MixedInbound::dispatch(qintptr descriptor) {
  // A descriptor still delivered after close is closed here rather than queued to a worker whose
  // thread has stopped.
  if (m_closed) {
    ::close(static_cast<int>(descriptor));
    return;
  }
  // Relaxed ordering is enough because only uniqueness of the id matters; with 4 workers, id 1
  // goes to worker 1 and id 4 to worker 0.
  const quint64 id = m_nextId.fetch_add(1, std::memory_order_relaxed);
  SessionWorker *worker = m_workers.at(static_cast<int>(id % static_cast<quint64>(m_workers.size())));
  QMetaObject::invokeMethod(
      worker, [worker, descriptor, id] { worker->accept(descriptor, id); }, Qt::QueuedConnection);
}

void MixedInbound::handOff(int descriptor, quint64 id, QByteArray bytes, bool greeted,
                           std::chrono::milliseconds remaining) {
  // The same id-to-worker mapping as dispatch, so a handed-off connection lands on the worker its
  // id selects.
  SessionWorker *worker = m_workers.at(static_cast<int>(id % static_cast<quint64>(m_workers.size())));
  QMetaObject::invokeMethod(
      worker,
      [worker, descriptor, id, bytes = std::move(bytes), greeted, remaining] {
        worker->accept(descriptor, id, bytes, greeted, remaining);
      },
      Qt::QueuedConnection);
}

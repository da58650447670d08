#pragma once

#include <QList>
#include <QTcpServer>
#include <QThread>
#include <atomic>
#include <memory>

#include "proxy_session.h"

class FastInbound;
class SessionWorker;

// The "mixed" inbound: SOCKS5 and HTTP proxy clients on one listening port. With the relay, its loops accept
// and carry the common case themselves (fast_inbound.h); the rest goes to a few session threads.
class MixedInbound : public QObject {
  Q_OBJECT
 public:
  MixedInbound(const InboundConfig &config, const SessionContext &context, QObject *parent = nullptr);
  ~MixedInbound() override;

  bool listen(QString *error);
  quint16 port() const { return m_server.serverPort(); }
  QHostAddress address() const { return m_server.serverAddress(); }
  const InboundConfig &config() const { return m_config; }
  // Stops accepting, drops every connection and ends the relay threads.
  void close();

 private:
  class Listener : public QTcpServer {
   public:
    explicit Listener(MixedInbound *owner) : m_owner(owner) {}

   protected:
    void incomingConnection(qintptr descriptor) override { m_owner->dispatch(descriptor); }

   private:
    MixedInbound *m_owner;
  };

  void dispatch(qintptr descriptor);
  // From a relay loop: a connection the fast path leaves to the sessions.
  void handOff(int descriptor, quint64 id, QByteArray bytes, bool greeted,
               std::chrono::milliseconds remaining);

  InboundConfig m_config;
  SessionContext m_context;
  Listener m_server{this};
  QList<QThread *> m_threads;
  QList<SessionWorker *> m_workers;
  std::unique_ptr<FastInbound> m_fast;
  std::atomic<quint64> m_nextId{1};
  bool m_closed = false;
};

#pragma once

#include <QList>
#include <QTcpServer>
#include <QThread>

#include "proxy_session.h"

class SessionWorker;

// The "mixed" inbound: SOCKS5 and HTTP proxy clients on one listening port. Connections are spread over a
// few relay threads.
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

  InboundConfig m_config;
  SessionContext m_context;
  Listener m_server{this};
  QList<QThread *> m_threads;
  QList<SessionWorker *> m_workers;
  quint64 m_nextId = 1;
  bool m_closed = false;
};

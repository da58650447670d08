#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QTcpServer>
#include <QThread>

#include "proxy_session.h"

class DnsForwarder;
class UdpCapture;

// The system-wide mode (type "capture"): the kernel redirects the machine's outgoing TCP connections to a
// listener on 127.0.0.1 (nft_rules.h); each accepted connection's original destination (SO_ORIGINAL_DST)
// then goes through the same routing rules, outbounds and relay as a proxy client's request. Port-53
// queries go to the DNS forwarder; other UDP reaches a transparent socket by TPROXY (udp_capture.h). The
// engine's own sockets carry a mark the rules skip.
class CaptureInbound : public QObject {
  Q_OBJECT
 public:
  // The mark on the engine's own sockets.
  static constexpr quint32 kMark = 0x62726576;

  CaptureInbound(const InboundConfig &config, const SessionContext &context, QObject *parent = nullptr);
  ~CaptureInbound() override;

  // Listens and installs the rules. False with a reason; *denied when the machine refused the rules for
  // want of rights.
  bool start(QString *error, bool *denied);
  // Removes the rules, stops accepting, drops every connection.
  void close();
  quint16 port() const { return m_server.serverPort(); }

 private:
  class Listener : public QTcpServer {
   public:
    Listener(CaptureInbound *owner, bool v6) : m_owner(owner), m_v6(v6) {}

   protected:
    void incomingConnection(qintptr descriptor) override { m_owner->dispatch(descriptor, m_v6); }

   private:
    CaptureInbound *m_owner;
    bool m_v6;
  };
  class Worker;

  void dispatch(qintptr descriptor, bool v6);

  InboundConfig m_config;
  SessionContext m_context;
  Listener m_server{this, false};
  Listener m_server6{this, true};  // on ::1, for IPv6 connections (not listening where IPv6 is off)
  DnsForwarder *m_dns = nullptr;
  UdpCapture *m_udp = nullptr;
  QList<QThread *> m_threads;
  QList<Worker *> m_workers;
  quint64 m_nextId = 1;
  bool m_installed = false;
  bool m_closed = false;
};

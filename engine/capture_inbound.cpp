/*
 * Sets up the system-wide capture. start() checks for network-admin rights, opens the IPv4 and
 * optional IPv6 redirect listeners, resolves node names, starts the DNS forwarder and the UDP
 * capture, marks the engine's own sockets and installs the kernel rules with all their ports. Each
 * redirected connection reaches dispatch() on the owner's thread, which reads its original
 * destination and hands the descriptor round-robin to a Worker on one of up to four relay threads,
 * where a ProxySession runs it transparently. close(), also run by the destructor, undoes this in
 * order: rules, listeners, forwarders, sessions, then threads.
 */
#include "capture_inbound.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QHostInfo>

#include "dns_forwarder.h"
#include "engine_log.h"
#include "nft_rules.h"
#include "socket_address.h"
#include "udp_capture.h"
#include "upstream_mark.h"

#ifndef SO_ORIGINAL_DST
#define SO_ORIGINAL_DST 80  // <linux/netfilter_ipv4.h>, which clashes with <netinet/in.h>
#endif

// A relay thread's share of the captured connections.
class CaptureInbound::Worker : public QObject {
 public:
  // Keeps its own copy of the context, taken after the constructor has already set the inbound tag
  // on it.
  explicit Worker(const SessionContext &context) : m_context(context) {}

  // Runs on the worker's thread through the queued call in dispatch(), so the socket and session
  // belong to that thread; a descriptor that cannot be adopted gets no session.
  void accept(qintptr descriptor, quint64 id, const Destination &destination) {
    auto *socket = new QTcpSocket();
    if (!socket->setSocketDescriptor(descriptor)) {
      delete socket;
      return;
    }
    auto *session = new ProxySession(socket, m_context, id, this);
    m_sessions.insert(session);
    // The session is a child of the worker; this removal keeps m_sessions to sessions still
    // running, so abortAll() touches only live ones.
    connect(session, &ProxySession::finished, this, [this, session] { m_sessions.remove(session); });
    session->startTransparent(destination);
  }
  void abortAll() {
    // Walks a copy, because the finished handler above removes entries from m_sessions and must
    // not change the set being iterated.
    const auto sessions = m_sessions;
    for (ProxySession *s : sessions) s->abort();
  }

 private:
  SessionContext m_context;
  QSet<ProxySession *> m_sessions;
};

CaptureInbound::CaptureInbound(const InboundConfig &config, const SessionContext &context, QObject *parent)
    : QObject(parent), m_config(config), m_context(context) {
  m_context.inboundTag = config.tag;
  // Between one and four relay threads: a machine reporting 2 cores gets 2, one reporting 16 gets
  // 4.
  const int count = qBound(1, QThread::idealThreadCount(), 4);
  for (int i = 0; i < count; ++i) {
    auto *thread = new QThread(this);
    thread->setObjectName(QStringLiteral("capture-%1").arg(i));
    auto *worker = new Worker(m_context);
    worker->moveToThread(thread);
    // The worker is deleted when its thread ends, which close() brings about with quit() and
    // wait().
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    thread->start();
    m_threads << thread;
    m_workers << worker;
  }
}

CaptureInbound::~CaptureInbound() { close(); }

bool CaptureInbound::start(QString *error, bool *denied) {
  *denied = false;
  const QString where = QStringLiteral("inbound/capture[%1]").arg(m_config.tag);
  if (!NftRules::haveNetAdmin()) {
    *denied = true;
    *error = QStringLiteral("%1: the system-wide mode needs network administration rights (CAP_NET_ADMIN), "
                            "which this engine does not hold")
                 .arg(where);
    return false;
  }
  // Only loopback is listened on; the rules redirect to this port through plan.tcpPort below.
  if (!m_server.listen(QHostAddress::LocalHost, m_config.listenPort)) {
    *error = QStringLiteral("%1: cannot listen: %2").arg(where, m_server.errorString());
    return false;
  }
  // IPv6 is captured where this machine has it; elsewhere it stays refused.
  m_server6.listen(QHostAddress::LocalHostIPv6, 0);
  // Node names are looked up now: once the rules are in, a lookup would itself be captured.
  QHash<QString, QHostAddress> nodes;
  for (const OutboundConfig &o : m_context.config->outbounds) {
    if (o.server.isEmpty()) continue;
    // A server written as an address is used as is; a name is looked up and its first IPv4 address
    // kept, and a name with no IPv4 address stays out of the table.
    QHostAddress literal(o.server);
    if (literal.isNull()) {
      const QHostInfo info = QHostInfo::fromName(o.server);
      for (const QHostAddress &a : info.addresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol) {
          literal = a;
          break;
        }
      }
    }
    if (!literal.isNull()) nodes.insert(o.server, literal);
  }
  NftRules::Plan plan;
  plan.tcpPort = m_server.serverPort();
  // Zero tells the rules there is no IPv6 listener.
  plan.tcpPort6 = m_server6.isListening() ? m_server6.serverPort() : 0;
  plan.mark = kMark;
  plan.ownerUid = static_cast<qint64>(::getuid());
  plan.exclude = m_config.exclude;
  if (!m_config.dnsServer.isEmpty()) {
    // The forwarder gets the node table resolved above, so it can reach its detour without a
    // lookup.
    m_dns = new DnsForwarder(*m_context.config, *m_context.config->dnsServer(m_config.dnsServer), nodes, this);
    if (!m_dns->listen(error)) return false;
    plan.dnsPort = m_dns->port();
  }
  m_udp = new UdpCapture(m_context, this);
  if (!m_udp->listen(error)) {
    *error = QStringLiteral("%1: %2").arg(where, *error);
    return false;
  }
  plan.udpPort = m_udp->port();
  plan.udpPort6 = m_udp->port6();
  // The mark is switched on before the rules go in, so the engine's own upstream sockets are
  // already skipped when capture begins; it goes back to zero if installing fails.
  UpstreamMark::set(kMark);
  if (!NftRules::install(plan, error, denied)) {
    UpstreamMark::set(0);
    *error = QStringLiteral("%1: cannot install the capture rules: %2").arg(where, *error);
    return false;
  }
  // Tells close() there are rules to remove; a start that failed earlier leaves it false.
  m_installed = true;
  EngineLog::info(QStringLiteral("%1: capturing this machine's TCP%2 on 127.0.0.1:%3 and UDP on 127.0.0.1:%4")
                      .arg(where, m_dns ? QStringLiteral(" and DNS") : QString())
                      .arg(port())
                      .arg(m_udp->port()));
  return true;
}

void CaptureInbound::close() {
  // close() runs both when called and from the destructor; the flag makes the second call do
  // nothing.
  if (m_closed) return;
  m_closed = true;
  // The rules first: from here on programs connect directly again instead of to a closed port.
  if (m_installed) {
    QString error;
    if (NftRules::remove(&error))
      EngineLog::info(QStringLiteral("inbound/capture[%1]: rules removed").arg(m_config.tag));
    else
      EngineLog::error(QStringLiteral("inbound/capture[%1]: cannot remove the rules: %2").arg(m_config.tag, error));
    m_installed = false;
  }
  m_server.close();
  m_server6.close();
  if (m_dns) m_dns->close();
  if (m_udp) m_udp->close();
  // Blocking, so every session is aborted on its own thread before any thread is told to quit.
  for (Worker *worker : m_workers)
    QMetaObject::invokeMethod(
        worker, [worker] { worker->abortAll(); }, Qt::BlockingQueuedConnection);
  for (QThread *thread : m_threads) {
    thread->quit();
    // wait() returns only once the thread has ended, so no worker runs after close() returns.
    thread->wait();
  }
}

void CaptureInbound::dispatch(qintptr descriptor, bool v6) {
  // getsockopt gives the address the program originally connected to, before redirection; a closed
  // inbound, a failed call or a family other than the listener's drops the connection by closing
  // the descriptor.
  const int fd = static_cast<int>(descriptor);
  sockaddr_storage original{};
  socklen_t length = sizeof original;
  // IP6T_SO_ORIGINAL_DST has the same number at the IPv6 level.
  if (m_closed || ::getsockopt(fd, v6 ? SOL_IPV6 : SOL_IP, SO_ORIGINAL_DST, &original, &length) != 0 ||
      original.ss_family != (v6 ? AF_INET6 : AF_INET)) {
    ::close(fd);
    return;
  }
  const Destination destination = SocketAddress::toDestination(original);
  // A program that connected to a listener itself has no other destination.
  if (destination.address.isLoopback() &&
      (destination.port == port() || (m_server6.isListening() && destination.port == m_server6.serverPort()))) {
    ::close(fd);
    return;
  }
  // Ids start at 1 and pick workers round-robin: with four workers, ids 1, 2, 3, 4, 5 go to
  // workers 1, 2, 3, 0, 1.
  const quint64 id = m_nextId++;
  Worker *worker = m_workers.at(static_cast<int>(id % static_cast<quint64>(m_workers.size())));
  // Queued so accept() runs on the worker's thread; nothing here touches the descriptor
  // afterwards.
  QMetaObject::invokeMethod(
      worker, [worker, descriptor, id, destination] { worker->accept(descriptor, id, destination); },
      Qt::QueuedConnection);
}

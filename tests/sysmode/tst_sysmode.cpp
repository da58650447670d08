// The system-wide mode end to end: programs in the client namespace that know nothing of proxies, an engine
// capturing their traffic, a SOCKS5 node, and a test host that sees from which side each connection came.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include "netns_lab.h"

namespace {

const char kPassphrase[] = "BrevaneDemoEnginePassPhrase0123456789ab";
constexpr quint16 kHttpPort = 8080;
constexpr quint16 kMixedPort = 17890;
constexpr quint16 kControlPort = 17891;
constexpr quint16 kMicrosocksPort = 1080;
constexpr quint16 kEngineNodePort = 1081;  // our engine as the node server: it carries UDP ASSOCIATE
constexpr quint16 kEchoPort = 7777;
const QByteArray kSecret = "sysmode-test-secret";

QString builtEngine() {
  return QDir(qEnvironmentVariable("BREVANE_BUILD_DIR")).filePath(QStringLiteral("embedded_service"));
}

// The engine runs under a name of its own: other suites on the machine stop every "embedded_service" by name,
// and must not stop this test's engines half-way through.
QString g_engine;
QString engineProgram() { return g_engine; }

// ---- what a program that knows nothing of proxies does (plain sockets, in the client namespace) ----

void setTimeouts(int fd, int seconds) {
  timeval tv{seconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

sockaddr_in socketAddress(const QString &address, quint16 port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  ::inet_pton(AF_INET, address.toLatin1().constData(), &a.sin_addr);
  return a;
}

sockaddr_in6 socketAddress6(const QString &address, quint16 port) {
  sockaddr_in6 a{};
  a.sin6_family = AF_INET6;
  a.sin6_port = htons(port);
  ::inet_pton(AF_INET6, address.toLatin1().constData(), &a.sin6_addr);
  return a;
}

// A TCP socket connected to address:port (over IPv6 for an IPv6 address) that gives up sending or receiving
// after `seconds`; -1 when the connect fails.
int tcpConnect(const QString &address, quint16 port, int seconds) {
  const bool v6 = address.contains(QLatin1Char(':'));
  const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  setTimeouts(fd, seconds);
  const sockaddr_in a = socketAddress(address, port);
  const sockaddr_in6 a6 = socketAddress6(address, port);
  if ((v6 ? ::connect(fd, reinterpret_cast<const sockaddr *>(&a6), sizeof a6)
          : ::connect(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a)) == 0)
    return fd;
  ::close(fd);
  return -1;
}

bool sendAll(int fd, const QByteArray &bytes) {
  return ::send(fd, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL) == bytes.size();
}

// Everything the peer sends until it closes (or the receive time-out).
QByteArray readUntilClosed(int fd) {
  QByteArray out;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    out.append(buffer, n);
  }
  return out;
}

// Connects, sends the request, reads until the peer closes.
QByteArray tcpExchange(const QString &address, quint16 port, const QByteArray &request) {
  const int fd = tcpConnect(address, port, 5);
  if (fd < 0) return {};
  const QByteArray out = sendAll(fd, request) ? readUntilClosed(fd) : QByteArray();
  ::close(fd);
  return out;
}

QByteArray udpExchange(const QString &address, quint16 port, const QByteArray &payload, bool connected = false) {
  const bool v6 = address.contains(QLatin1Char(':'));
  const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  setTimeouts(fd, 4);
  const sockaddr_in a4 = socketAddress(address, port);
  const sockaddr_in6 a6 = socketAddress6(address, port);
  const auto *a = v6 ? reinterpret_cast<const sockaddr *>(&a6) : reinterpret_cast<const sockaddr *>(&a4);
  const socklen_t length = v6 ? sizeof a6 : sizeof a4;
  QByteArray out;
  // A connected socket takes answers only from the address it sent to.
  if (connected && ::connect(fd, a, length) != 0) {
    ::close(fd);
    return out;
  }
  if (::sendto(fd, payload.constData(), static_cast<size_t>(payload.size()), 0, a, length) == payload.size()) {
    char buffer[2048];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n > 0) out = QByteArray(buffer, n);
  }
  ::close(fd);
  return out;
}

// A SOCKS5 CONNECT through the engine's proxy inbound, then the request; what a proxy-aware program does.
QByteArray socksExchange(quint16 proxyPort, const QString &address, quint16 port, const QByteArray &request) {
  const QByteArray hello("\x05\x01\x00", 3);
  QByteArray connect("\x05\x01\x00\x01", 4);
  const sockaddr_in target = socketAddress(address, port);
  connect.append(reinterpret_cast<const char *>(&target.sin_addr), 4);
  connect.append(reinterpret_cast<const char *>(&target.sin_port), 2);
  const int fd = tcpConnect(QStringLiteral("127.0.0.1"), proxyPort, 5);
  if (fd < 0) return {};
  QByteArray out;
  char answer[10];
  if (sendAll(fd, hello) && ::recv(fd, answer, 2, MSG_WAITALL) == 2 && sendAll(fd, connect) &&
      ::recv(fd, answer, 10, MSG_WAITALL) == 10 && answer[1] == 0 && sendAll(fd, request))
    out = readUntilClosed(fd);
  ::close(fd);
  return out;
}

QByteArray dnsQuery(const QByteArray &name) {
  QByteArray q("\x12\x34\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00", 12);
  for (const QByteArray &label : name.split('.')) q.append(char(label.size())).append(label);
  q.append("\x00\x00\x01\x00\x01", 5);
  return q;
}

// ---- the test host (in-process servers made inside the host namespace) ----

// An address as the test names it: an IPv4 peer of a dual-stack socket as plain IPv4.
QString plainAddress(const QHostAddress &a) {
  bool isV4 = false;
  const quint32 v4 = a.toIPv4Address(&isV4);
  return isV4 ? QHostAddress(v4).toString() : a.toString();
}

// GET /bytes/N answers N bytes and closes (over IPv4 and IPv6); records the address each connection came from.
class HttpHost : public QObject {
 public:
  bool listen() {
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket *s = m_server.nextPendingConnection()) {
        peers << plainAddress(s->peerAddress());
        s->setParent(this);
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, s, [s] {
          const QByteArray head = s->property("head").toByteArray() + s->readAll();
          s->setProperty("head", head);
          if (!head.contains("\r\n\r\n")) return;
          const QByteArray path = head.left(head.indexOf("\r\n")).split(' ').value(1);
          const QByteArray body(path.mid(7).toInt(), 'x');
          s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
          s->disconnectFromHost();
        });
      }
    });
    return m_server.listen(QHostAddress::Any, kHttpPort);
  }
  QStringList peers;

 private:
  QTcpServer m_server;
};

// The configured resolver: DNS over TCP on port 53, answers every A query with kAnswer.
class DnsHost : public QObject {
 public:
  static constexpr quint32 kAnswer = 0x0A4D0909;  // 10.77.9.9
  bool listen() {
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket *s = m_server.nextPendingConnection()) {
        peers << s->peerAddress().toString();
        s->setParent(this);
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, s, [s] {
          const QByteArray in = s->property("in").toByteArray() + s->readAll();
          s->setProperty("in", in);
          if (in.size() < 2) return;
          const int length = (quint8(in[0]) << 8) | quint8(in[1]);
          if (in.size() < 2 + length) return;
          QByteArray answer = in.mid(2, length);
          answer[2] = char(0x81);
          answer[3] = char(0x80);
          answer[7] = 1;  // one answer
          answer.append("\xc0\x0c\x00\x01\x00\x01\x00\x00\x00\x3c\x00\x04", 12);
          const quint32 a = qToBigEndian(kAnswer);
          answer.append(reinterpret_cast<const char *>(&a), 4);
          s->write(QByteArray(1, char(answer.size() >> 8)) + char(answer.size() & 0xff) + answer);
        });
      }
    });
    return m_server.listen(QHostAddress::AnyIPv4, 53);
  }
  QStringList peers;

 private:
  QTcpServer m_server;
};

// The local network's own resolver: it must never hear from the client while the mode is on.
class LocalResolver : public QObject {
 public:
  bool listen() {
    connect(&m_socket, &QUdpSocket::readyRead, this, [this] {
      while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram d = m_socket.receiveDatagram();
        ++queries;
      }
    });
    return m_socket.bind(QHostAddress(lab::kLocalResolver), 53);
  }
  int queries = 0;

 private:
  QUdpSocket m_socket;
};

// A UDP echo server on the test host: answers every datagram with itself from the address it was sent to,
// records where each came from.
class UdpEchoHost : public QObject {
 public:
  bool listen() {
    bool ok = true;
    for (QUdpSocket *socket : {&m_abroad, &m_home, &m_abroad6}) {
      connect(socket, &QUdpSocket::readyRead, this, [this, socket] {
        while (socket->hasPendingDatagrams()) {
          const QNetworkDatagram d = socket->receiveDatagram();
          peers << plainAddress(d.senderAddress());
          socket->writeDatagram(d.data(), d.senderAddress(), quint16(d.senderPort()));
        }
      });
    }
    ok = m_abroad.bind(QHostAddress(lab::kHost), kEchoPort) && m_home.bind(QHostAddress(lab::kHostHome), kEchoPort) &&
         m_abroad6.bind(QHostAddress(lab::kHost6), kEchoPort);
    return ok;
  }
  QStringList peers;

 private:
  QUdpSocket m_abroad;
  QUdpSocket m_home;
  QUdpSocket m_abroad6;
};

}  // namespace

class TestSysmode : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void cleanup();

  void capturedTcpTakesTheRoutedWay_data();
  void capturedTcpTakesTheRoutedWay();
  void capturedUdpTakesTheRoutedWay_data();
  void capturedUdpTakesTheRoutedWay();
  void idleUdpFlowsEnd();
  void dnsGoesToTheConfiguredResolverThroughTheNode();
  void rulesAreRemoved_data();
  void rulesAreRemoved();
  void withoutRightsTheProxyModeStillWorks();
  void otherUsersProgramsAreNotCaptured();

 private:
  enum class Mode { Global, Rule };
  void writeConfig(Mode mode, bool capture, quint16 nodePort = kMicrosocksPort);
  QByteArray nodeLog() const;
  QByteArray echo(const QString &address, const QByteArray &payload, bool connected = false);
  // Starts the engine in the client namespace; wrapper goes before it (e.g. a privilege drop).
  bool startEngine(const QStringList &wrapper = {});
  void stopEngine();
  QByteArray engineLog() const;
  QByteArray fetch(const QString &address, int bytes);
  // The client namespace's network state equals m_before; else m_stateDiff says which lines differ.
  bool sameState();
  QString m_stateDiff;
  QStringList m_engineEnv;  // NAME=value for the next engines

  lab::Namespaces m_ns;
  bool m_ready = false;
  std::unique_ptr<QTemporaryDir> m_dir;
  std::unique_ptr<QProcess> m_node;
  std::unique_ptr<QProcess> m_engineNode;
  std::unique_ptr<UdpEchoHost> m_echo;
  std::unique_ptr<QProcess> m_engine;
  std::unique_ptr<HttpHost> m_http;
  std::unique_ptr<DnsHost> m_dns;
  std::unique_ptr<LocalResolver> m_localResolver;
  QString m_before;  // the client namespace's network state before any engine ran
};

void TestSysmode::initTestCase() {
  QString why;
  if (!m_ns.build(&why)) QSKIP(qPrintable(why));
  if (QStandardPaths::findExecutable(QStringLiteral("nft"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
          .isEmpty())
    QSKIP("nft is not installed");
  m_dir = std::make_unique<QTemporaryDir>();
  QVERIFY(m_dir->isValid());
  g_engine = m_dir->filePath(QStringLiteral("sysmode-engine"));
  QVERIFY(QFile::copy(builtEngine(), g_engine));
  QVERIFY(QFile::setPermissions(g_engine, QFile::ReadOwner | QFile::ExeOwner));
  m_http = std::make_unique<HttpHost>();
  m_dns = std::make_unique<DnsHost>();
  m_localResolver = std::make_unique<LocalResolver>();
  m_echo = std::make_unique<UdpEchoHost>();
  bool listening = false;
  QVERIFY(lab::onThisThreadIn(m_ns.host(), [&] {
    listening = m_http->listen() && m_dns->listen() && m_localResolver->listen() && m_echo->listen();
  }));
  QVERIFY(listening);
  m_node = std::make_unique<QProcess>();
  m_node->start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("exec"), m_ns.node(),
                                       QStringLiteral("microsocks"), QStringLiteral("-i"), lab::kNode,
                                       QStringLiteral("-p"), QStringLiteral("1080")});
  QVERIFY(m_node->waitForStarted());
  // The node server the local service runs where microsocks cannot carry UDP: our engine with a mixed
  // inbound (SOCKS5 with UDP ASSOCIATE) and a direct outbound, under a name of its own.
  const QString nodeDir = m_dir->filePath(QStringLiteral("node"));
  QVERIFY(QDir().mkpath(nodeDir));
  const QList<QPair<QString, QJsonObject>> nodeFiles{
      {"log.json", QJsonObject{{"log", QJsonObject{{"level", "debug"}, {"output", nodeDir + "/node.log"}}}}},
      {"inbounds.json", QJsonObject{{"inbounds", QJsonArray{QJsonObject{{"type", "mixed"},
                                                                        {"tag", "in_node"},
                                                                        {"listen", lab::kNode},
                                                                        {"listen_port", kEngineNodePort}}}}}},
      {"dns.json", QJsonObject{{"dns", QJsonObject{{"servers", QJsonArray{QJsonObject{{"tag", "local"}, {"type", "local"}}}}}}}},
      {"outbounds.json", QJsonObject{{"outbounds", QJsonArray{QJsonObject{{"type", "direct"}, {"tag", "out_direct"}}}}}},
      {"experimental.json", QJsonObject{{"experimental", QJsonObject{}}}},
      {"route.json", QJsonObject{{"route", QJsonObject{{"rules", QJsonArray{}}, {"final", "out_direct"}}}}},
  };
  for (const auto &[name, body] : nodeFiles) {
    QFile f(nodeDir + QLatin1Char('/') + name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(body).toJson());
  }
  const QString nodeProgram = m_dir->filePath(QStringLiteral("sysmode-node"));
  QVERIFY(QFile::copy(builtEngine(), nodeProgram));
  QVERIFY(QFile::setPermissions(nodeProgram, QFile::ReadOwner | QFile::ExeOwner));
  m_engineNode = std::make_unique<QProcess>();
  QProcessEnvironment nodeEnv = QProcessEnvironment::systemEnvironment();
  nodeEnv.insert(QStringLiteral("XDG_CACHE_HOME"), nodeDir + QStringLiteral("/cache"));
  m_engineNode->setProcessEnvironment(nodeEnv);
  m_engineNode->setStandardOutputFile(QProcess::nullDevice());
  m_engineNode->start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("exec"), m_ns.node(), nodeProgram,
                                             QStringLiteral("-S"), QString::fromLatin1(kPassphrase), QStringLiteral("run"),
                                             QStringLiteral("-C"), nodeDir});
  QVERIFY(m_engineNode->waitForStarted());
  QVERIFY2(QTest::qWaitFor([this] { return nodeLog().contains("engine started"); }, 10000), nodeLog().constData());
  m_before = m_ns.networkState(m_ns.client());
  m_ready = true;
}

void TestSysmode::cleanupTestCase() {
  stopEngine();
  if (m_node) {
    m_node->kill();
    m_node->waitForFinished();
  }
  if (m_engineNode) {
    m_engineNode->terminate();
    if (!m_engineNode->waitForFinished(5000)) m_engineNode->kill();
    m_engineNode->waitForFinished();
  }
}

void TestSysmode::cleanup() {
  stopEngine();
  m_engineEnv.clear();
  if (m_http) m_http->peers.clear();
  if (m_dns) m_dns->peers.clear();
  if (m_echo) m_echo->peers.clear();
}

void TestSysmode::writeConfig(Mode mode, bool capture, quint16 nodePort) {
  const QString dir = m_dir->path();
  QJsonArray inbounds{QJsonObject{{"type", "mixed"}, {"tag", "in_mixed"}, {"listen_port", kMixedPort}}};
  // The client's link is "the local network": left alone, except for DNS.
  if (capture)
    inbounds << QJsonObject{{"type", "capture"},
                            {"tag", "in_capture"},
                            {"dns_server", "dns_remote"},
                            {"exclude", QJsonArray{"10.77.2.0/24"}}};
  QFile homeSet(dir + QStringLiteral("/home.txt"));
  QVERIFY(homeSet.open(QIODevice::WriteOnly));
  homeSet.write(lab::kHostHome.toLatin1() + "/32\n");
  homeSet.close();
  QJsonObject route{{"rules", QJsonArray{}}};
  if (mode == Mode::Rule) {
    route = QJsonObject{
        {"rule_set", QJsonArray{QJsonObject{{"type", "local"}, {"tag", "geoip-ruleset"}, {"path", homeSet.fileName()}}}},
        {"rules", QJsonArray{QJsonObject{{"action", "resolve"}, {"strategy", "prefer_ipv4"}},
                             QJsonObject{{"rule_set", QJsonArray{"geoip-ruleset"}}, {"outbound", "out_direct"}}}}};
  }
  const QList<QPair<QString, QJsonObject>> files{
      {"log.json", QJsonObject{{"log", QJsonObject{{"level", "debug"}, {"output", dir + "/engine.log"}}}}},
      {"inbounds.json", QJsonObject{{"inbounds", inbounds}}},
      {"dns.json",
       QJsonObject{{"dns", QJsonObject{{"servers", QJsonArray{QJsonObject{{"tag", "dns_remote"},
                                                                          {"type", "udp"},
                                                                          {"server", lab::kHost},
                                                                          {"server_port", 53},
                                                                          {"detour", "out_proxy"}}}}}}}},
      {"outbounds.json",
       QJsonObject{{"outbounds", QJsonArray{QJsonObject{{"type", "socks"},
                                                        {"tag", "out_proxy"},
                                                        {"server", lab::kNode},
                                                        {"server_port", nodePort},
                                                        {"version", "5"}},
                                            QJsonObject{{"type", "direct"}, {"tag", "out_direct"}}}}}},
      {"experimental.json",
       QJsonObject{{"experimental",
                    QJsonObject{{"clash_api", QJsonObject{{"external_controller", QStringLiteral("127.0.0.1:%1").arg(kControlPort)},
                                                          {"secret", QString::fromLatin1(kSecret)}}}}}}},
      {"route.json", QJsonObject{{"route", route}}},
  };
  for (const auto &[name, body] : files) {
    QFile f(dir + QLatin1Char('/') + name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(body).toJson());
  }
}

bool TestSysmode::startEngine(const QStringList &wrapper) {
  stopEngine();
  QFile::remove(m_dir->path() + QStringLiteral("/engine.log"));
  m_engine = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir->path() + QStringLiteral("/cache"));
  for (const QString &setting : std::as_const(m_engineEnv))
    env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
  m_engine->setProcessEnvironment(env);
  m_engine->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  m_engine->start(QStringLiteral("ip"), QStringList{QStringLiteral("netns"), QStringLiteral("exec"), m_ns.client()} +
                                            wrapper +
                                            QStringList{engineProgram(), QStringLiteral("-S"), QString::fromLatin1(kPassphrase),
                                                        QStringLiteral("run"), QStringLiteral("-C"), m_dir->path()});
  if (!m_engine->waitForStarted()) return false;
  if (QTest::qWaitFor([this] { return engineLog().contains("engine started"); }, 10000)) return true;
  qWarning("engine did not start; its log:\n%s", engineLog().constData());
  return false;
}

void TestSysmode::stopEngine() {
  if (!m_engine) return;
  if (m_engine->state() != QProcess::NotRunning) {
    m_engine->terminate();
    if (!m_engine->waitForFinished(5000)) m_engine->kill();
    m_engine->waitForFinished();
  }
  m_engine.reset();
}

bool TestSysmode::sameState() {
  const QStringList now = m_ns.networkState(m_ns.client()).split(QLatin1Char('\n'));
  const QStringList before = m_before.split(QLatin1Char('\n'));
  m_stateDiff.clear();
  for (const QString &line : now)
    if (!before.contains(line)) m_stateDiff += QStringLiteral("\n+ ") + line;
  for (const QString &line : before)
    if (!now.contains(line)) m_stateDiff += QStringLiteral("\n- ") + line;
  return now == before;
}

QByteArray TestSysmode::engineLog() const {
  QFile f(m_dir->path() + QStringLiteral("/engine.log"));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray TestSysmode::nodeLog() const {
  QFile f(m_dir->filePath(QStringLiteral("node/node.log")));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray TestSysmode::echo(const QString &address, const QByteArray &payload, bool connected) {
  return lab::inNamespace<QByteArray>(m_ns.client(), [address, payload, connected] {
    return udpExchange(address, kEchoPort, payload, connected);
  });
}

QByteArray TestSysmode::fetch(const QString &address, int bytes) {
  const QByteArray request = "GET /bytes/" + QByteArray::number(bytes) + " HTTP/1.1\r\nHost: t\r\n\r\n";
  return lab::inNamespace<QByteArray>(m_ns.client(), [address, request] {
    return tcpExchange(address, kHttpPort, request);
  });
}

void TestSysmode::capturedTcpTakesTheRoutedWay_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("address");
  QTest::addColumn<QString>("arrivesFrom");
  QTest::newRow("global mode: all through the node") << int(Mode::Global) << lab::kHostHome << lab::kNodeSide;
  QTest::newRow("rule mode: abroad through the node") << int(Mode::Rule) << lab::kHost << lab::kNodeSide;
  QTest::newRow("rule mode: the chosen country direct") << int(Mode::Rule) << lab::kHostHome << lab::kClientLink;
  QTest::newRow("global mode: the local network stays local") << int(Mode::Global) << lab::kLocalResolver
                                                              << lab::kClientLink;
  QTest::newRow("global mode: IPv6 through the node") << int(Mode::Global) << lab::kHost6 << lab::kNodeSide6;
  QTest::newRow("rule mode: IPv6 abroad through the node") << int(Mode::Rule) << lab::kHost6 << lab::kNodeSide6;
}

void TestSysmode::capturedTcpTakesTheRoutedWay() {
  QFETCH(int, mode);
  QFETCH(QString, address);
  QFETCH(QString, arrivesFrom);
  // Without the mode the program goes straight to the host: the baseline the capture must change.
  writeConfig(Mode(mode), false);
  QVERIFY(startEngine());
  QCOMPARE(fetch(lab::kHost, 10).right(10), QByteArray(10, 'x'));
  QCOMPARE(m_http->peers, QStringList{lab::kClientLink});
  m_http->peers.clear();

  writeConfig(Mode(mode), true);
  QVERIFY(startEngine());
  QVERIFY2(engineLog().contains("capturing this machine's TCP"), engineLog().constData());
  const int size = 4 * 1024 * 1024;
  const QByteArray answer = fetch(address, size);
  QVERIFY2(answer.endsWith(QByteArray(1024, 'x')) && answer.count('x') == size,
           qPrintable(QStringLiteral("got %1 bytes; engine log:\n%2").arg(answer.size()).arg(QString::fromUtf8(engineLog()))));
  QCOMPARE(m_http->peers, QStringList{arrivesFrom});
  stopEngine();
  QVERIFY2(sameState(), qPrintable(m_stateDiff));
}

void TestSysmode::capturedUdpTakesTheRoutedWay_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("address");
  QTest::addColumn<QString>("arrivesFrom");
  QTest::newRow("global mode: through the node") << int(Mode::Global) << lab::kHostHome << lab::kNodeSide;
  QTest::newRow("rule mode: abroad through the node") << int(Mode::Rule) << lab::kHost << lab::kNodeSide;
  QTest::newRow("rule mode: the chosen country direct") << int(Mode::Rule) << lab::kHostHome << lab::kClientLink;
  QTest::newRow("global mode: IPv6 through the node") << int(Mode::Global) << lab::kHost6 << lab::kNodeSide6;
}

// A UDP echo from a program that knows nothing of proxies: without the mode it goes straight to the host;
// with it, each program socket's flow takes the routed way and the answer comes back from the address the
// program sent to (a connected socket would drop any other).
void TestSysmode::capturedUdpTakesTheRoutedWay() {
  QFETCH(int, mode);
  QFETCH(QString, address);
  QFETCH(QString, arrivesFrom);
  writeConfig(Mode(mode), false, kEngineNodePort);
  QVERIFY(startEngine());
  QCOMPARE(echo(address, "baseline"), QByteArray("baseline"));
  const bool v6 = address.contains(QLatin1Char(':'));
  QCOMPARE(m_echo->peers, QStringList{v6 ? lab::kClientLink6 : lab::kClientLink});
  m_echo->peers.clear();

  writeConfig(Mode(mode), true, kEngineNodePort);
  QVERIFY(startEngine());
  QVERIFY2(engineLog().contains("and UDP on 127.0.0.1:"), engineLog().constData());
  const qsizetype nodeLogBefore = nodeLog().size();
  // Two programs at once to the same destination: each is answered from that destination, on its own socket.
  const QByteArray first = echo(address, "first game packet", true);
  const QByteArray second = echo(address, "second program", false);
  QVERIFY2(first == "first game packet" && second == "second program",
           qPrintable(QStringLiteral("got \"%1\" and \"%2\"; the host heard %3; engine log:\n%4")
                          .arg(QString::fromUtf8(first), QString::fromUtf8(second),
                               m_echo->peers.join(QLatin1Char(' ')), QString::fromUtf8(engineLog()))));
  QCOMPARE(m_echo->peers, (QStringList{arrivesFrom, arrivesFrom}));
  const QByteArray nodeSaw = nodeLog().mid(nodeLogBefore);
  const QByteArray relayed = "UDP: " + (v6 ? "[" + address.toLatin1() + "]" : address.toLatin1()) + ":" +
                             QByteArray::number(kEchoPort) + " via direct[out_direct]";
  // The node's own log: it relayed each flow's datagrams (one association per flow), or none for direct ones.
  QCOMPARE(nodeSaw.count(relayed), arrivesFrom == lab::kClientLink ? 0 : 2);
  QCOMPARE(engineLog().count("UDP: " + (v6 ? "[" + lab::kClientLink6.toLatin1() + "]" : lab::kClientLink.toLatin1())), 2);
  stopEngine();
  QVERIFY2(sameState(), qPrintable(m_stateDiff));
}

// A flow that stays quiet ends: its answering socket (bound to the destination) and its association with the
// node let go, and the program's next datagram opens a new flow that works as the first did.
void TestSysmode::idleUdpFlowsEnd() {
  m_engineEnv = QStringList{QStringLiteral("BREVANE_ENGINE_UDP_IDLE_TIMEOUT_MS=300")};
  writeConfig(Mode::Global, true, kEngineNodePort);
  QVERIFY(startEngine());
  const QString boundToDestination = QStringLiteral("%1:%2").arg(lab::kHost).arg(kEchoPort);
  auto answeringSockets = [this, boundToDestination] {
    QString sockets;
    lab::run({QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), m_ns.client(), QStringLiteral("ss"),
              QStringLiteral("-uan")},
             &sockets);
    return sockets.count(boundToDestination);
  };
  QCOMPARE(echo(lab::kHost, "before"), QByteArray("before"));
  QVERIFY2(QTest::qWaitFor([&] { return engineLog().contains(qPrintable(" UDP " + boundToDestination + " closed")); }, 5000),
           engineLog().constData());
  QCOMPARE(answeringSockets(), 0);
  QCOMPARE(echo(lab::kHost, "after"), QByteArray("after"));
  QVERIFY2(engineLog().contains("[2] inbound/capture[in_capture]: UDP: "), engineLog().constData());
  QCOMPARE(m_echo->peers, (QStringList{lab::kNodeSide, lab::kNodeSide}));
}

void TestSysmode::dnsGoesToTheConfiguredResolverThroughTheNode() {
  writeConfig(Mode::Rule, true);
  QVERIFY(startEngine());
  const QByteArray query = dnsQuery("game.example");
  const QByteArray answer = lab::inNamespace<QByteArray>(m_ns.client(), [query] {
    return udpExchange(lab::kLocalResolver, 53, query);
  });
  QVERIFY2(answer.size() == query.size() + 16, qPrintable(QStringLiteral("answer of %1 bytes").arg(answer.size())));
  QCOMPARE(answer.left(2), query.left(2));                          // the program's own query id
  QCOMPARE(answer.right(4), QByteArray("\x0a\x4d\x09\x09", 4));    // the configured resolver's answer
  QCOMPARE(m_dns->peers, QStringList{lab::kNodeSide});             // asked through the node
  QCOMPARE(m_localResolver->queries, 0);                           // the network's resolver heard nothing
}

void TestSysmode::rulesAreRemoved_data() {
  QTest::addColumn<QString>("after");
  QTest::newRow("next start without the mode") << "start";
  QTest::newRow("next start with the mode, then stop") << "start-capture";
  QTest::newRow("clear") << "clear";
}

void TestSysmode::rulesAreRemoved() {
  QFETCH(QString, after);
  writeConfig(Mode::Global, true);
  QVERIFY(startEngine());
  QVERIFY2(m_ns.networkState(m_ns.client()) != m_before, engineLog().constData());
  // The UDP capture's policy route is in place, so the rows below prove it is removed too.
  for (const QString &family : {QStringLiteral("-4"), QStringLiteral("-6")}) {
    QString policy, table;
    m_ns.ip(m_ns.client(), family + QStringLiteral(" rule show"), &policy);
    m_ns.ip(m_ns.client(), family + QStringLiteral(" route show table 25202"), &table);
    QVERIFY2(policy.contains(QLatin1String("fwmark 0x62727564 lookup 25202")), qPrintable(family + policy));
    QVERIFY2(table.contains(QLatin1String("local default dev lo")), qPrintable(family + table));
  }
  m_engine->kill();  // SIGKILL: nothing of the engine's own clean-up runs
  m_engine->waitForFinished();
  m_engine.reset();
  QVERIFY(m_ns.networkState(m_ns.client()) != m_before);

  if (after == QLatin1String("clear")) {
    QProcess clear;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir->path() + QStringLiteral("/cache"));
    clear.setProcessEnvironment(env);
    clear.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("exec"), m_ns.client(), engineProgram(),
                                       QStringLiteral("-S"), QString::fromLatin1(kPassphrase), QStringLiteral("clear")});
    QVERIFY(clear.waitForFinished());
    QCOMPARE(clear.exitCode(), 0);
  } else {
    writeConfig(Mode::Global, after == QLatin1String("start-capture"));
    QVERIFY(startEngine());
    // The capture works again after a crash (the old rules were not in its way).
    if (after == QLatin1String("start-capture")) {
      QCOMPARE(fetch(lab::kHost, 100).count('x'), 100);
      QCOMPARE(m_http->peers, QStringList{lab::kNodeSide});
    } else {
      QVERIFY2(sameState(), qPrintable(m_stateDiff));
    }
    stopEngine();
  }
  QVERIFY2(sameState(), qPrintable(m_stateDiff));
}

void TestSysmode::withoutRightsTheProxyModeStillWorks() {
  writeConfig(Mode::Global, true);
  // Root without CAP_NET_ADMIN and CAP_NET_RAW: what a user's engine without the package's grant holds.
  QVERIFY(startEngine({QStringLiteral("setpriv"), QStringLiteral("--inh-caps=-all"),
                       QStringLiteral("--bounding-set=-net_admin,-net_raw"), QStringLiteral("--")}));
  QVERIFY2(engineLog().contains("needs network administration rights"), engineLog().constData());
  QVERIFY2(sameState(), qPrintable(m_stateDiff));
  // The control API tells the client why, so that it can say so.
  const QByteArray started = lab::inNamespace<QByteArray>(m_ns.client(), [] {
    return tcpExchange(QStringLiteral("127.0.0.1"), kControlPort,
                       "GET /started HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + kSecret + "\r\nConnection: close\r\n\r\n");
  });
  const QJsonObject body = QJsonDocument::fromJson(started.mid(started.indexOf("\r\n\r\n") + 4)).object();
  QCOMPARE(body.value(QStringLiteral("capture")).toString(), QStringLiteral("denied"));
  // The proxy inbound carries a proxy-aware program through the node as before.
  const QByteArray answer = lab::inNamespace<QByteArray>(m_ns.client(), [] {
    return socksExchange(kMixedPort, lab::kHost, kHttpPort, "GET /bytes/1000 HTTP/1.1\r\nHost: t\r\n\r\n");
  });
  QCOMPARE(answer.count('x'), 1000);
  QCOMPARE(m_http->peers, QStringList{lab::kNodeSide});
}

// The engine may hold its rights through a file capability that any local user can run: the capture takes
// only the programs of the user who started it. Another user's download goes straight to the host.
void TestSysmode::otherUsersProgramsAreNotCaptured() {
  if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
    QSKIP("curl or setpriv is missing");
  writeConfig(Mode::Global, true);
  QVERIFY(startEngine());
  QVERIFY2(engineLog().contains("capturing this machine's TCP"), engineLog().constData());
  m_http->peers.clear();
  const auto download = [this](const QStringList &asUser) {
    QProcess curl;
    QStringList args{QStringLiteral("netns"), QStringLiteral("exec"), m_ns.client()};
    args << asUser
         << QStringList{QStringLiteral("curl"), QStringLiteral("-s"), QStringLiteral("--max-time"), QStringLiteral("8"),
                        QStringLiteral("http://%1:%2/bytes/64").arg(lab::kHostHome).arg(kHttpPort)};
    curl.start(QStringLiteral("ip"), args);
    // The host answers on this thread: keep its event loop turning while the download runs.
    (void)QTest::qWaitFor([&] { return curl.state() == QProcess::NotRunning; }, 15000);
    return curl.readAllStandardOutput();
  };
  QCOMPARE(download({QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                     QStringLiteral("--clear-groups")}),
           QByteArray(64, 'x'));
  QCOMPARE(m_http->peers, QStringList{lab::kClientLink});
  m_http->peers.clear();
  QCOMPARE(download({}), QByteArray(64, 'x'));  // the engine's own user: through the node
  QCOMPARE(m_http->peers, QStringList{lab::kNodeSide});
  stopEngine();
  QVERIFY2(sameState(), qPrintable(m_stateDiff));
}

QTEST_GUILESS_MAIN(TestSysmode)
#include "tst_sysmode.moc"

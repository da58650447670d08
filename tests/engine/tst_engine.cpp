#include <arpa/inet.h>
#include <deployment.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <thread>

#include "engine_fixture.h"

using fixture::Via;

namespace {
const QString kSecret = QStringLiteral("TestSecret0123456789abcdefghij");

QString enginePath() {
  return QDir(qEnvironmentVariable("BREVANE_BUILD_DIR")).filePath(QStringLiteral("embedded_service"));
}
QString passPhrase() { return QString::fromLatin1(deployment::kEnginePassphrase); }

// A configuration directory in the shape the client writes, with parts replaced per test.
struct EngineDir {
  QTemporaryDir dir;
  quint16 controlPort = fixture::freePort();
  QString logPath() const { return dir.filePath(QStringLiteral("app.log")); }

  void write(const QString &name, const QByteArray &text) {
    QFile f(dir.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  }

  // outbounds: the text inside the array; rules: the text inside "rules"; ruleSet: the text inside
  // "rule_set".
  void writeAll(const QString &outbounds, const QString &rules = {}, const QString &ruleSet = {}) {
    write(QStringLiteral("log.json"),
          QStringLiteral(R"({"log": {"level": "debug", "output": "%1", "timestamp": true}})")
              .arg(logPath())
              .toUtf8());
    write(
        QStringLiteral("inbounds.json"),
        R"({"inbounds": [{"type": "mixed", "tag": "in_mixed", "listen": "127.0.0.1", "set_system_proxy": true}]})");
    write(QStringLiteral("dns.json"),
          R"({"dns": {"strategy": "prefer_ipv4", "independent_cache": false, "final": "dns_proxy",
      "servers": [{"tag": "dns_proxy", "type": "udp", "server": "127.0.0.1", "server_port": 53, "detour": "out_proxy"},
                  {"tag": "dns_local", "type": "udp", "server": "127.0.0.1", "server_port": 53}]}})");
    write(QStringLiteral("outbounds.json"), (QStringLiteral(R"({"outbounds": [)") + outbounds +
                                             QStringLiteral(R"(, {"type": "direct", "tag": "out_direct"}]})"))
                                                .toUtf8());
    write(QStringLiteral("experimental.json"),
          QStringLiteral(
              R"({"experimental": {"clash_api": {"external_controller": "127.0.0.1:%1", "secret": "%2"},
            "cache_file": {"enabled": false}}})")
              .arg(controlPort)
              .arg(kSecret)
              .toUtf8());
    QString route = QStringLiteral(
        R"({"route": {"auto_detect_interface": true, "default_domain_resolver": "dns_local", )");
    if (!ruleSet.isEmpty()) route += QStringLiteral(R"("rule_set": [)") + ruleSet + QStringLiteral("], ");
    route += QStringLiteral(R"("rules": [)") + rules + QStringLiteral("]}}");
    write(QStringLiteral("route.json"), route.toUtf8());
  }

  QString log() const {
    QFile f(logPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
};

// The engine as a child of the test, so its exit status can be read.
struct RunningEngine {
  QProcess process;
  // environment: extra "NAME=value" settings for the engine alone.
  explicit RunningEngine(const QString &dir, const QStringList &environment = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &setting : environment)
      env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    process.setProgram(enginePath());
    process.setArguments(
        {QStringLiteral("-S"), passPhrase(), QStringLiteral("run"), QStringLiteral("-C"), dir});
    process.start();
  }
  // Asks the engine to stop (SIGTERM).
  void term() { ::kill(static_cast<pid_t>(process.processId()), SIGTERM); }
  // Whether it ends within five seconds by itself, with exit code 0.
  bool endsCleanly() {
    return process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
  }
  ~RunningEngine() {
    if (process.state() != QProcess::NotRunning) {
      process.terminate();
      if (!process.waitForFinished(5000)) process.kill();
      process.waitForFinished(1000);
    }
  }
};

struct ControlAnswer {
  int status = 0;
  QJsonObject body;
};

ControlAnswer control(quint16 port, const QString &path, const QByteArray &authorization) {
  QNetworkAccessManager nam;
  nam.setProxy(QNetworkProxy::NoProxy);
  QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)));
  if (!authorization.isNull()) request.setRawHeader("Authorization", authorization);
  std::unique_ptr<QNetworkReply> reply(nam.get(request));
  (void)QTest::qWaitFor([&] { return reply->isFinished(); }, 5000);
  return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
          QJsonDocument::fromJson(reply->readAll()).object()};
}

QByteArray bearer() { return "Bearer " + kSecret.toLatin1(); }

// Bytes written straight to the inbound, and what came back before the engine closed the connection or the
// wait ended.
struct RawAnswer {
  QByteArray bytes;
  bool closed = false;
};

RawAnswer exchange(quint16 inbound, const QByteArray &request, int waitMs = 5000) {
  RawAnswer answer;
  QTcpSocket socket;
  socket.setProxy(QNetworkProxy::NoProxy);
  QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { answer.bytes += socket.readAll(); });
  QObject::connect(&socket, &QTcpSocket::disconnected, &socket, [&] { answer.closed = true; });
  socket.connectToHost(QHostAddress::LocalHost, inbound);
  if (!socket.waitForConnected(3000)) return answer;
  socket.write(request);
  (void)QTest::qWaitFor([&] { return answer.closed; }, waitMs);
  answer.bytes += socket.readAll();
  // The socket's own closing on the way out is not the engine's doing.
  socket.disconnect();
  return answer;
}

bool waitStarted(quint16 controlPort) {
  return QTest::qWaitFor(
      [&] {
        return control(controlPort, QStringLiteral("/started"), bearer())
            .body.value(QStringLiteral("started"))
            .toBool();
      },
      15000);
}

// An engine whose proxy outbound goes out directly; `inbound` is its inbound's port once it has reported
// that it started, else 0. environment: as for RunningEngine.
struct DirectEngine {
  EngineDir dir;
  RunningEngine engine;
  quint16 inbound = 0;

  explicit DirectEngine(const QStringList &environment = {})
      : engine((dir.writeAll(QStringLiteral(R"({"type": "direct", "tag": "out_proxy"})")), dir.dir.path()),
               environment) {
    if (waitStarted(dir.controlPort)) inbound = fixture::inboundPort(dir.logPath());
  }
};

// Plain blocking loopback sockets for byte-exact relay checks; reads give up after 30 s instead of hanging.
namespace raw {
void giveUpAfter(int fd) {
  timeval timeout{30, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}

int connectTo(quint16 port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  giveUpAfter(fd);
  return fd;
}

bool sendAll(int fd, QByteArrayView bytes) {
  qsizetype sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += n;
  }
  return true;
}

// Up to `limit` bytes, or until the peer ends its sending (or an error).
QByteArray read(int fd, qsizetype limit = std::numeric_limits<qsizetype>::max()) {
  QByteArray all;
  char buffer[65536];
  while (all.size() < limit) {
    const ssize_t n = ::read(fd, buffer, static_cast<size_t>(qMin<qsizetype>(sizeof buffer, limit - all.size())));
    if (n <= 0) break;
    all.append(buffer, n);
  }
  return all;
}

QByteArray randomBytes(qsizetype size, quint32 seed) {
  QByteArray bytes(size, Qt::Uninitialized);
  QRandomGenerator(seed).fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
  return bytes;
}

QByteArray sha(QByteArrayView bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

// A destination that sends back whatever each connection sends, until that connection ends its sending.
class Echo {
 public:
  Echo() {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(m_fd, 64) != 0 ||
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
      return;
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] {
      while (true) {
        const int c = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) return;
        std::thread([c] {
          giveUpAfter(c);
          char buffer[4096];
          ssize_t n;
          while ((n = ::read(c, buffer, sizeof buffer)) > 0) sendAll(c, QByteArrayView(buffer, n));
          ::close(c);
        }).detach();
      }
    });
  }
  ~Echo() {
    ::shutdown(m_fd, SHUT_RDWR);
    ::close(m_fd);
    if (m_thread.joinable()) m_thread.join();
  }
  quint16 port() const { return m_port; }

 private:
  int m_fd = -1;
  quint16 m_port = 0;
  std::thread m_thread;
};

// Sends each piece as a packet of its own (no coalescing, a pause between them).
bool sendPieces(int fd, const QList<QByteArray> &pieces) {
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  for (const QByteArray &piece : pieces) {
    if (!sendAll(fd, piece)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

QByteArray portBytes(quint16 port) {
  QByteArray bytes;
  bytes.append(char(port >> 8)).append(char(port & 0xff));
  return bytes;
}

int descriptorsOf(qint64 pid) {
  return static_cast<int>(
      QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}
}  // namespace raw
}  // namespace

class TstEngine : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QVERIFY(QFileInfo(enginePath()).isExecutable());
    // No desktop settings here: the engine must say so in one line and go on.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

  void passPhraseRefused_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("missing") << QStringList{QStringLiteral("run"), QStringLiteral("-C"),
                                            QStringLiteral("/tmp")};
    QTest::newRow("wrong") << QStringList{QStringLiteral("-S"), QStringLiteral("not-the-pass-phrase"),
                                          QStringLiteral("clear")};
    QTest::newRow("prefix of the right one")
        << QStringList{QStringLiteral("-S"), passPhrase().left(20), QStringLiteral("clear")};
    QTest::newRow("empty") << QStringList{QStringLiteral("-S"), QString(), QStringLiteral("clear")};
  }

  void passPhraseRefused() {
    QFETCH(QStringList, arguments);
    QProcess p;
    p.start(enginePath(), arguments);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 2);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("pass phrase")), qPrintable(err));
    QVERIFY(!err.contains(passPhrase()));
  }

  void clearWithNothingToUndo() {
    QProcess p;
    p.start(enginePath(), {QStringLiteral("-S"), passPhrase(), QStringLiteral("clear")});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
  }

  void malformedConfiguration_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");  // empty: the file is removed
    QTest::addColumn<QString>("message");
    QTest::newRow("not JSON") << QStringLiteral("route.json") << QByteArray("{\"route\": {\"rules\": [}\n")
                              << QStringLiteral("route.json: line 1");
    QTest::newRow("file missing") << QStringLiteral("dns.json") << QByteArray()
                                  << QStringLiteral("dns.json: missing");
    QTest::newRow("empty outbound text")
        << QStringLiteral("outbounds.json")
        << QByteArray(R"({"outbounds": [, {"type": "direct", "tag": "out_direct"}]})")
        << QStringLiteral("outbounds.json: line 1");
    QTest::newRow("rule names no outbound")
        << QStringLiteral("route.json")
        << QByteArray(R"({"route": {"rules": [{"port": [80], "outbound": "out_nowhere"}]}})")
        << QStringLiteral("no outbound with tag out_nowhere");
    QTest::newRow("port as text")
        << QStringLiteral("outbounds.json")
        << QByteArray(
               R"({"outbounds": [{"type": "socks", "tag": "out_proxy", "server": "127.0.0.1", "server_port": "1080"}]})")
        << QStringLiteral("server_port: expected an integer");
    QTest::newRow("DNS detour to unknown outbound")
        << QStringLiteral("dns.json")
        << QByteArray(
               R"({"dns": {"servers": [{"tag": "d", "type": "udp", "server": "1.1.1.1", "detour": "out_x"}]}})")
        << QStringLiteral("no outbound with tag out_x");
    QTest::newRow("unknown inbound type")
        << QStringLiteral("inbounds.json") << QByteArray(R"({"inbounds": [{"type": "tun"}]})")
        << QStringLiteral("unsupported inbound type tun");
    // Without a secret anyone on the machine could read the traffic figures: the engine does not start.
    QTest::newRow("control secret empty")
        << QStringLiteral("experimental.json")
        << QByteArray(
               R"({"experimental": {"clash_api": {"external_controller": "127.0.0.1:9090", "secret": ""}}})")
        << QStringLiteral("experimental.json: experimental.clash_api.secret: empty or missing");
    QTest::newRow("control secret missing")
        << QStringLiteral("experimental.json")
        << QByteArray(R"({"experimental": {"clash_api": {"external_controller": "127.0.0.1:9090"}}})")
        << QStringLiteral("experimental.json: experimental.clash_api.secret: empty or missing");
    QTest::newRow("section twice") << QStringLiteral("log.json") << QByteArray(R"({"log": {}, "route": {}})")
                                   << QStringLiteral("section \"route\" already given");
  }

  void malformedConfiguration() {
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    EngineDir dir;
    dir.writeAll(QStringLiteral(
        R"({"type": "socks", "tag": "out_proxy", "server": "127.0.0.1", "server_port": 1080})"));
    if (text.isEmpty())
      QFile::remove(dir.dir.filePath(file));
    else
      dir.write(file, text);
    QProcess p;
    p.start(enginePath(), {QStringLiteral("-S"), passPhrase(), QStringLiteral("run"), QStringLiteral("-C"),
                           dir.dir.path()});
    QVERIFY(p.waitForFinished(10000));
    QVERIFY(p.exitCode() != 0);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(err.contains(message), qPrintable(err));
  }

  void controlApiNeedsTheSecret() {
    DirectEngine e;
    QVERIFY2(e.inbound != 0, qPrintable(e.dir.log()));
    for (const QByteArray &wrong :
         {QByteArray(), QByteArray("Bearer "), "Bearer " + kSecret.left(29).toLatin1(),
          "Bearer " + kSecret.toLatin1() + "x", kSecret.toLatin1(), QByteArray("Basic dXNlcjpwYXNz")}) {
      QCOMPARE(control(e.dir.controlPort, QStringLiteral("/traffic"), wrong).status, 401);
      QCOMPARE(control(e.dir.controlPort, QStringLiteral("/started"), wrong).status, 401);
    }
    const ControlAnswer traffic = control(e.dir.controlPort, QStringLiteral("/traffic"), bearer());
    QCOMPARE(traffic.status, 200);
    QVERIFY(traffic.body.value(QStringLiteral("up")).isDouble());
    QVERIFY(traffic.body.value(QStringLiteral("down")).isDouble());
    QCOMPARE(control(e.dir.controlPort, QStringLiteral("/other"), bearer()).status, 404);
    QVERIFY(!e.dir.log().contains(kSecret));
  }

  // "/probe" looks at the node of the outbound in use and at nothing else: a node that answers its handshake
  // is reachable, a silent port, a stopped node or a configuration without a node is not, and the answer
  // comes within its bound.
  void probe_data() {
    QTest::addColumn<QString>("node");  // "socks", "socks-stopped", "http", "http-password", "silent", "none"
    QTest::addColumn<bool>("reachable");
    QTest::newRow("socks node") << QStringLiteral("socks") << true;
    QTest::newRow("socks node stopped") << QStringLiteral("socks-stopped") << false;
    QTest::newRow("http node") << QStringLiteral("http") << true;
    QTest::newRow("http node with a password") << QStringLiteral("http-password") << true;
    QTest::newRow("nothing listens") << QStringLiteral("silent") << false;
    QTest::newRow("no node in the configuration") << QStringLiteral("none") << false;
  }
  void probe() {
    QFETCH(QString, node);
    QFETCH(bool, reachable);
    fixture::SocksNode socks;
    QVERIFY(socks.started());
    fixture::ConnectProxy http(node == QLatin1String("http-password") ? QStringLiteral("brevane") : QString(),
                               QStringLiteral("node-pass"));
    QString outbound;
    if (node.startsWith(QLatin1String("socks")))
      outbound = socks.outbound();
    else if (node == QLatin1String("http"))
      outbound = http.outbound();
    else if (node == QLatin1String("http-password"))
      outbound = http.outbound(QStringLiteral("brevane"), QStringLiteral("node-pass"));
    else if (node == QLatin1String("silent"))
      outbound = QStringLiteral(R"({"type":"socks","tag":"out_proxy","server":"127.0.0.1","server_port":%1})")
                     .arg(fixture::freePort());
    else
      outbound = QStringLiteral(R"({"type": "direct", "tag": "out_proxy"})");
    EngineDir dir;
    dir.writeAll(outbound);
    RunningEngine engine(dir.dir.path());
    QVERIFY(waitStarted(dir.controlPort));
    if (node == QLatin1String("socks-stopped")) socks.stop();
    QCOMPARE(control(dir.controlPort, QStringLiteral("/probe"), QByteArray("Bearer wrong")).status, 401);
    QElapsedTimer t;
    t.start();
    const ControlAnswer answer = control(dir.controlPort, QStringLiteral("/probe"), bearer());
    QCOMPARE(answer.status, 200);
    QVERIFY(t.elapsed() < 4000);
    QCOMPARE(answer.body.value(QStringLiteral("reachable")).toBool(), reachable);
    QVERIFY(answer.body.value(QStringLiteral("ms")).isDouble());
    // A look, not a tunnel: the probe carries no traffic.
    const ControlAnswer traffic = control(dir.controlPort, QStringLiteral("/traffic"), bearer());
    QCOMPARE(traffic.body.value(QStringLiteral("up")).toInteger(), 0);
    QCOMPARE(traffic.body.value(QStringLiteral("down")).toInteger(), 0);
  }

  // Each way a program can use the inbound, to each kind of outbound; rules pick the outbound.
  void proxying_data() {
    QTest::addColumn<Via>("via");
    QTest::addColumn<QString>("route");  // "direct", "proxy", "proxy-bad-password"
    QTest::addColumn<bool>("reaches");
    const QList<QPair<const char *, Via>> ways{
        {"socks5", Via::Socks5}, {"http absolute", Via::HttpAbsolute}, {"http connect", Via::HttpConnect}};
    for (const auto &[name, via] : ways) {
      QTest::addRow("%s, rule to direct", name) << via << QStringLiteral("direct") << true;
      QTest::addRow("%s, first outbound: socks node", name) << via << QStringLiteral("proxy") << true;
      QTest::addRow("%s, socks node refuses the password", name)
          << via << QStringLiteral("proxy-bad-password") << false;
      QTest::addRow("%s, first outbound: http node", name) << via << QStringLiteral("http") << true;
      QTest::addRow("%s, http node refuses the password", name)
          << via << QStringLiteral("http-bad-password") << false;
    }
  }

  void proxying() {
    QFETCH(Via, via);
    QFETCH(QString, route);
    QFETCH(bool, reaches);
    fixture::HttpServer server;
    fixture::SocksNode node(QStringLiteral("brevane"), QStringLiteral("node-pass"));
    QVERIFY(node.started());
    EngineDir dir;
    const QString rules =
        route == QLatin1String("direct")
            ? QStringLiteral(R"({"ip_cidr": ["127.0.0.1/32"], "port": [%1], "outbound": "out_direct"})")
                  .arg(server.port())
            : QStringLiteral(R"({"ip_cidr": ["10.0.0.0/8"], "outbound": "out_direct"})");
    fixture::ConnectProxy httpNode(QStringLiteral("brevane"), QStringLiteral("node-pass"));
    const QString password =
        route.endsWith(QLatin1String("bad-password")) ? QStringLiteral("wrong") : QStringLiteral("node-pass");
    dir.writeAll(route.startsWith(QLatin1String("http"))
                     ? httpNode.outbound(QStringLiteral("brevane"), password)
                     : node.outbound(QStringLiteral("brevane"), password),
                 rules);
    RunningEngine engine(dir.dir.path());
    QVERIFY(waitStarted(dir.controlPort));
    const quint16 inbound = fixture::inboundPort(dir.logPath());
    QVERIFY(inbound != 0);

    const fixture::FetchResult result = fixture::fetch(via, inbound, QStringLiteral("127.0.0.1"),
                                                       server.port(), QStringLiteral("/bytes/300000"));
    QCOMPARE(result.ok, reaches);
    if (reaches) QCOMPARE(result.body.size(), 300000);
    const QString log = dir.log();
    const QString expectedOutbound =
        route == QLatin1String("direct")          ? QStringLiteral("via direct[out_direct]")
        : route.startsWith(QLatin1String("http")) ? QStringLiteral("via http[out_proxy]")
                                                  : QStringLiteral("via socks[out_proxy]");
    QVERIFY2(log.contains(expectedOutbound), qPrintable(log));
    if (route.startsWith(QLatin1String("http"))) QCOMPARE(httpNode.tunnels, reaches ? 1 : 0);
    if (reaches) {
      const ControlAnswer traffic = control(dir.controlPort, QStringLiteral("/traffic"), bearer());
      QVERIFY(traffic.body.value(QStringLiteral("down")).toInteger() >= 300000);
      QVERIFY(traffic.body.value(QStringLiteral("up")).toInteger() > 0);
    }
  }

  // Which outbound a rule picks; "@PORT@" is the server's port. What no rule takes goes to the node.
  void rules_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("direct");
    const QString direct = QStringLiteral(R"(, "outbound": "out_direct"})");
    QTest::newRow("domain matches the name")
        << QStringLiteral(R"({"domain": ["localhost"])") + direct << QStringLiteral("localhost") << true;
    QTest::newRow("domain is exact") << QStringLiteral(R"({"domain": ["host"])") + direct
                                     << QStringLiteral("localhost") << false;
    QTest::newRow("domain and port both needed")
        << QStringLiteral(R"({"domain": ["localhost"], "port": [1])") + direct << QStringLiteral("localhost")
        << false;
    QTest::newRow("port") << QStringLiteral(R"({"port": [@PORT@])") + direct << QStringLiteral("127.0.0.1")
                          << true;
    QTest::newRow("other port") << QStringLiteral(R"({"port": [1, 2])") + direct
                                << QStringLiteral("127.0.0.1") << false;
    QTest::newRow("ip_cidr") << QStringLiteral(R"({"ip_cidr": ["127.0.0.0/8"])") + direct
                             << QStringLiteral("127.0.0.1") << true;
    QTest::newRow("ip_cidr does not resolve names")
        << QStringLiteral(R"({"ip_cidr": ["127.0.0.0/8"])") + direct << QStringLiteral("localhost") << false;
    QTest::newRow("resolve, then ip_cidr")
        << QStringLiteral(R"({"action": "resolve"}, {"ip_cidr": ["127.0.0.1/32"])") + direct
        << QStringLiteral("localhost") << true;
    QTest::newRow("first match wins")
        << QStringLiteral(R"({"port": [@PORT@], "outbound": "out_proxy"}, {"ip_cidr": ["127.0.0.1"])") +
               direct
        << QStringLiteral("127.0.0.1") << false;
  }

  void rules() {
    QFETCH(QString, rule);
    QFETCH(QString, host);
    QFETCH(bool, direct);
    fixture::HttpServer server;
    fixture::SocksNode node;
    QVERIFY(node.started());
    EngineDir dir;
    dir.writeAll(node.outbound(),
                 QString(rule).replace(QStringLiteral("@PORT@"), QString::number(server.port())));
    RunningEngine engine(dir.dir.path());
    QVERIFY(waitStarted(dir.controlPort));
    QVERIFY(fixture::fetch(Via::Socks5, fixture::inboundPort(dir.logPath()), host, server.port(),
                           QStringLiteral("/bytes/10"))
                .ok);
    const QString log = dir.log();
    QVERIFY2(log.contains(direct ? QStringLiteral("via direct[out_direct]")
                                 : QStringLiteral("via socks[out_proxy]")),
             qPrintable(log));
  }

  void namesGoToTheNode() {
    // A name the node resolves itself: the engine hands "localhost" to the proxy unresolved.
    fixture::HttpServer server;
    fixture::SocksNode node;
    QVERIFY(node.started());
    EngineDir dir;
    dir.writeAll(node.outbound());
    RunningEngine engine(dir.dir.path());
    QVERIFY(waitStarted(dir.controlPort));
    const fixture::FetchResult result =
        fixture::fetch(Via::Socks5, fixture::inboundPort(dir.logPath()), QStringLiteral("localhost"),
                       server.port(), QStringLiteral("/bytes/10"));
    QVERIFY(result.ok);
    QVERIFY(dir.log().contains(
        QStringLiteral("connection to localhost:%1 via socks[out_proxy]").arg(server.port())));
  }

  // Rule mode: the country's networks come from a rule set downloaded at start; names are resolved first.
  void ruleSet_data() {
    QTest::addColumn<QByteArray>("setText");  // empty: the rule set cannot be downloaded
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("direct");
    QTest::newRow("address in the set goes direct")
        << QByteArray("# loopback\n10.0.0.0/8\n127.0.0.0/8  # here\n\nnot a network\n")
        << QStringLiteral("127.0.0.1") << true;
    QTest::newRow("name resolved into the set goes direct")
        << QByteArray("127.0.0.1\n") << QStringLiteral("localhost") << true;
    QTest::newRow("address outside the set goes to the node")
        << QByteArray("10.0.0.0/8\n") << QStringLiteral("127.0.0.1") << false;
    QTest::newRow("set that cannot be had stays empty")
        << QByteArray() << QStringLiteral("127.0.0.1") << false;
  }

  void ruleSet() {
    QFETCH(QByteArray, setText);
    QFETCH(QString, host);
    QFETCH(bool, direct);
    fixture::HttpServer server;
    if (!setText.isEmpty()) server.texts.insert(QStringLiteral("/ruleset/geoip-jp.srs"), setText);
    fixture::SocksNode node;
    QVERIFY(node.started());
    EngineDir dir;
    dir.writeAll(
        node.outbound(),
        QStringLiteral(
            R"({"strategy": "prefer_ipv4", "action": "resolve"}, {"rule_set": ["geoip-ruleset"], "outbound": "out_direct"})"),
        QStringLiteral(
            R"({"type": "remote", "tag": "geoip-ruleset", "format": "binary", "url": "%1", "download_detour": "out_direct"})")
            .arg(server.url(QStringLiteral("/ruleset/geoip-jp.srs"))));
    RunningEngine engine(dir.dir.path());
    QVERIFY(waitStarted(dir.controlPort));
    QVERIFY(server.paths.contains(QStringLiteral("/ruleset/geoip-jp.srs")));
    const fixture::FetchResult result = fixture::fetch(Via::Socks5, fixture::inboundPort(dir.logPath()), host,
                                                       server.port(), QStringLiteral("/bytes/10"));
    QVERIFY(result.ok);
    const QString log = dir.log();
    QVERIFY2(log.contains(direct ? QStringLiteral("via direct[out_direct]")
                                 : QStringLiteral("via socks[out_proxy]")),
             qPrintable(log));
    if (setText.isEmpty())
      QVERIFY(log.contains(QStringLiteral("rule-set[geoip-ruleset]: download failed")));
    else if (setText.contains("not a network"))
      QVERIFY(log.contains(QStringLiteral("2 networks loaded, 1 unreadable lines skipped")));
  }

  // A program that speaks HTTP gets an HTTP answer, whatever is wrong with its head, and never waits on an
  // engine that is waiting on it.
  void malformedHttpIsRefused_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("CONNECT without a port") << QByteArray("CONNECT 127.0.0.1 HTTP/1.1\r\n\r\n");
    QTest::newRow("CONNECT to port 0") << QByteArray("CONNECT 127.0.0.1:0 HTTP/1.1\r\n\r\n");
    QTest::newRow("CONNECT to port 99999") << QByteArray("CONNECT 127.0.0.1:99999 HTTP/1.1\r\n\r\n");
    QTest::newRow("CONNECT to an empty host") << QByteArray("CONNECT :80 HTTP/1.1\r\n\r\n");
    QTest::newRow("request line of two words") << QByteArray("CONNECT 127.0.0.1:80\r\n\r\n");
    QTest::newRow("request line of four words") << QByteArray("GET http://127.0.0.1/ HTTP/1.1 x\r\n\r\n");
    QTest::newRow("relative GET") << QByteArray("GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QTest::newRow("https absolute GET") << QByteArray("GET https://127.0.0.1/ HTTP/1.1\r\n\r\n");
    QTest::newRow("absolute GET to port 0") << QByteArray("GET http://127.0.0.1:0/ HTTP/1.1\r\n\r\n");
    QTest::newRow("head over 64 kB, unfinished")
        << "GET http://127.0.0.1/ HTTP/1.1\r\nX-Long: " + QByteArray(70 * 1024, 'a');
    QTest::newRow("head over 64 kB, finished")
        << "GET http://127.0.0.1/ HTTP/1.1\r\nX-Long: " + QByteArray(70 * 1024, 'a') + "\r\n\r\n";
    QTest::newRow("bare line feeds, no port")
        << QByteArray("CONNECT 127.0.0.1 HTTP/1.1\nHost: 127.0.0.1\n\n");
  }

  void malformedHttpIsRefused() {
    QFETCH(QByteArray, request);
    DirectEngine e;
    QVERIFY2(e.inbound != 0, qPrintable(e.dir.log()));
    const RawAnswer answer = exchange(e.inbound, request);
    QVERIFY2(answer.bytes.startsWith("HTTP/1.1 400 Bad Request\r\n"), answer.bytes.toHex(' ').constData());
    QVERIFY(answer.closed);
  }

  // Bare line feeds end lines as CRLF does: the head is read, and what goes on to the destination is CRLF.
  void bareLineFeedsEndLines_data() {
    QTest::addColumn<QByteArray>("head");  // "@PORT@" is the server's port
    QTest::addColumn<QByteArray>("answerStart");
    QTest::newRow("absolute GET") << QByteArray(
                                         "GET http://127.0.0.1:@PORT@/bytes/5 HTTP/1.1\nHost: 127.0.0.1\n\n")
                                  << QByteArray("HTTP/1.1 200 OK\r\n");
    QTest::newRow("CONNECT, then a request in the tunnel")
        << QByteArray("CONNECT 127.0.0.1:@PORT@ HTTP/1.1\n\nGET /bytes/5 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
        << QByteArray("HTTP/1.1 200 Connection established\r\n\r\nHTTP/1.1 200 OK\r\n");
    QTest::newRow("mixed line ends")
        << QByteArray("GET http://127.0.0.1:@PORT@/bytes/5 HTTP/1.1\r\nHost: 127.0.0.1\n\r\n")
        << QByteArray("HTTP/1.1 200 OK\r\n");
  }

  void bareLineFeedsEndLines() {
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, answerStart);
    fixture::HttpServer server;
    DirectEngine e;
    QVERIFY2(e.inbound != 0, qPrintable(e.dir.log()));
    const QByteArray request = QByteArray(head).replace("@PORT@", QByteArray::number(server.port()));
    // A loaded machine may take a while to relay the answer through the tunnel.
    const RawAnswer answer = exchange(e.inbound, request, 15000);
    QVERIFY2(answer.bytes.startsWith(answerStart), answer.bytes.constData());
    QVERIFY(answer.bytes.endsWith("xxxxx"));
    QCOMPARE(server.paths, QStringList{QStringLiteral("/bytes/5")});
  }

  // A SOCKS5 request the engine will not carry out gets the reply code that says why, and nothing is dialled.
  void socksRequestRefused_data() {
    QTest::addColumn<QByteArray>(
        "request");  // after the greeting; "@PORT@" is two bytes of the server's port
    QTest::addColumn<int>("reply");
    QTest::newRow("version 4 in the request") << QByteArray::fromHex("040100017f000001") + "@PORT@" << 0x01;
    // An empty name names no host; dialled, it would reach whatever listens on the unspecified address.
    QTest::newRow("empty name") << QByteArray::fromHex("0501000300") + "@PORT@" << 0x04;
    QTest::newRow("BIND") << QByteArray::fromHex("050200017f000001") + "@PORT@" << 0x07;
    QTest::newRow("unknown command") << QByteArray::fromHex("050900017f000001") + "@PORT@" << 0x07;
    QTest::newRow("unknown address type") << QByteArray::fromHex("05010002") << 0x08;
  }

  void socksRequestRefused() {
    QFETCH(QByteArray, request);
    QFETCH(int, reply);
    fixture::HttpServer server;
    DirectEngine e;
    QVERIFY2(e.inbound != 0, qPrintable(e.dir.log()));
    const QByteArray port = QByteArray::fromHex(QByteArray::number(server.port(), 16).rightJustified(4, '0'));
    const RawAnswer answer =
        exchange(e.inbound,
                 QByteArray::fromHex("050100") + QByteArray(request).replace("@PORT@", port));
    QCOMPARE(answer.bytes.toHex(), QByteArray("0500"
                                              "05") +
                                       QByteArray::number(reply, 16).rightJustified(2, '0') +
                                       "0001000000000000");
    QVERIFY(answer.closed);
    QVERIFY2(!e.dir.log().contains(QStringLiteral("connection to")), qPrintable(e.dir.log()));
    QVERIFY(server.paths.isEmpty());
  }

  // A connection that stops part-way through its handshake is closed after the handshake time (shortened
  // here), so half-open connections cannot pile up; a tunnel that is through its handshake is not.
  void unfinishedHandshakeIsClosed_data() {
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("SOCKS greeting only") << QByteArray::fromHex("050100");
    QTest::newRow("half a SOCKS request") << QByteArray::fromHex(
                                                 "050100"
                                                 "050100030c") +
                                                 "exam";
    QTest::newRow("HTTP head without its end")
        << QByteArray("CONNECT 127.0.0.1:80 HTTP/1.1\r\nHost: 127.0.0.1\r\n");
  }

  void unfinishedHandshakeIsClosed() {
    QFETCH(QByteArray, sent);
    constexpr int kShortHandshakeMs = 1000;
    fixture::HttpServer server;
    DirectEngine e{{QStringLiteral("BREVANE_ENGINE_HANDSHAKE_TIMEOUT_MS=%1").arg(kShortHandshakeMs)}};
    QVERIFY2(e.inbound != 0, qPrintable(e.dir.log()));
    const quint16 inbound = e.inbound;
    QVERIFY(exchange(inbound, sent).closed);

    QTcpSocket tunnel;
    tunnel.setProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), inbound));
    tunnel.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    QVERIFY(tunnel.waitForConnected(10000));
    QTest::qWait(3 * kShortHandshakeMs);
    QCOMPARE(tunnel.state(), QAbstractSocket::ConnectedState);
    tunnel.write("GET /bytes/5 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QVERIFY(QTest::qWaitFor(
        [&] { return tunnel.bytesAvailable() > 0 && tunnel.peek(1024).endsWith("xxxxx"); }, 5000));
  }

  // Through the engine's handshakes and its relay: 32 MiB each way arrive intact, bytes a client sends right
  // behind its request are not lost, and a client that ends its sending still gets the rest of the answer
  // (the destination answers only once it has seen that end).
  void relayKeepsBytesAndHalfCloses_data() {
    QTest::addColumn<bool>("socks");
    QTest::newRow("SOCKS5") << true;
    QTest::newRow("HTTP CONNECT") << false;
  }

  void relayKeepsBytesAndHalfCloses() {
    QFETCH(bool, socks);
    constexpr qsizetype kSize = 32 << 20;
    const QByteArray upBytes = raw::randomBytes(kSize, 7);
    const QByteArray downBytes = raw::randomBytes(kSize, 8);
    QTcpServer destination;
    QVERIFY(destination.listen(QHostAddress::LocalHost, 0));
    DirectEngine e;
    QVERIFY2(e.inbound != 0, qPrintable(e.dir.log()));
    const quint16 inbound = e.inbound;

    const int client = raw::connectTo(inbound);
    QVERIFY(client >= 0);
    const QByteArray early = upBytes.left(1000);
    if (socks) {
      QByteArray request = QByteArray::fromHex("050100" "050100017f000001");
      request.append(char(destination.serverPort() >> 8)).append(char(destination.serverPort() & 0xff));
      QVERIFY(raw::sendAll(client, request + early));
      QCOMPARE(raw::read(client, 12), QByteArray::fromHex("0500" "05000001000000000000"));
    } else {
      QVERIFY(raw::sendAll(client, "CONNECT 127.0.0.1:" + QByteArray::number(destination.serverPort()) +
                                       " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + early));
      QByteArray head;
      while (!head.endsWith("\r\n\r\n") && head.size() < 200) head += raw::read(client, 1);
      QVERIFY2(head.startsWith("HTTP/1.1 200"), head.constData());
    }
    QVERIFY(destination.waitForNewConnection(10000));
    QTcpSocket *accepted = destination.nextPendingConnection();
    const int server = ::dup(static_cast<int>(accepted->socketDescriptor()));
    accepted->abort();
    fcntl(server, F_SETFL, fcntl(server, F_GETFL) & ~O_NONBLOCK);
    raw::giveUpAfter(server);

    QByteArray atServer;
    std::thread serverSide([&] {
      std::thread writer([&] { raw::sendAll(server, downBytes); });
      atServer = raw::read(server);
      writer.join();
      raw::sendAll(server, raw::sha(atServer));  // after the client's end: the answer's last part
      ::close(server);
    });
    std::thread clientWriter([&] {
      raw::sendAll(client, QByteArrayView(upBytes).sliced(early.size()));
      ::shutdown(client, SHUT_WR);
    });
    const QByteArray atClient = raw::read(client);
    clientWriter.join();
    serverSide.join();
    ::close(client);
    QCOMPARE(atServer.size(), kSize);
    QCOMPARE(raw::sha(atServer), raw::sha(upBytes));
    QCOMPARE(atClient.size(), kSize + 32);
    QCOMPARE(raw::sha(atClient.left(kSize)), raw::sha(downBytes));
    QCOMPARE(atClient.sliced(kSize), raw::sha(upBytes));
  }

  // SOCKS5 as programs send it: the greeting and the request in one packet or in many, bytes right behind
  // the request. An address the rules send direct is carried by the relay loops themselves, a name by the
  // sessions after the greeting was answered; either way the bytes arrive, the log names the connection and
  // the traffic is counted.
  void socksInPieces_data() {
    QTest::addColumn<QList<QByteArray>>("pieces");  // "@@" is the destination's port, two bytes
    QTest::addColumn<bool>("early");                // the payload goes in the last piece
    QTest::addColumn<QString>("logged");
    const QByteArray greeting = QByteArray::fromHex("050100");
    const QByteArray request = QByteArray::fromHex("050100017f000001") + "@@";
    const QByteArray byName = QByteArray::fromHex("0501000309") + "LocalHost@@";
    const auto bytes = [](const QByteArray &b) {
      QList<QByteArray> out;
      for (char c : b) out << QByteArray(1, c);
      return out;
    };
    const QString address = QStringLiteral("connection to 127.0.0.1:@PORT@ via direct[out_proxy]");
    QTest::newRow("greeting and request together")
        << QList<QByteArray>{greeting + request} << false << address;
    QTest::newRow("greeting byte by byte")
        << bytes(greeting) + QList<QByteArray>{request} << false << address;
    QTest::newRow("request byte by byte") << QList<QByteArray>{greeting} + bytes(request) << false << address;
    QTest::newRow("greeting with the request's first byte")
        << QList<QByteArray>{greeting + request.left(1), request.mid(1, 4), request.mid(5)} << false
        << address;
    QTest::newRow("bytes right behind the request")
        << QList<QByteArray>{greeting, request} << true << address;
    QTest::newRow("all in one packet with bytes behind")
        << QList<QByteArray>{greeting + request} << true << address;
    const QString name = QStringLiteral("connection to localhost:@PORT@ via direct[out_proxy]");
    QTest::newRow("a name, split") << QList<QByteArray>{greeting.left(2), greeting.mid(2) + byName.left(6),
                                                        byName.mid(6)}
                                   << false << name;
    QTest::newRow("a name with bytes behind") << QList<QByteArray>{greeting + byName} << true << name;
  }

  void socksInPieces() {
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(bool, early);
    QFETCH(QString, logged);
    raw::Echo echo;
    QVERIFY(echo.port() != 0);
    DirectEngine e;
    QVERIFY2(e.inbound != 0, qPrintable(e.dir.log()));
    const QByteArray payload = raw::randomBytes(200 * 1024, 3);
    // The port may be split over pieces too: put it in the whole, then cut the whole as before.
    const QByteArray whole = pieces.join().replace("@@", raw::portBytes(echo.port()));
    qsizetype at = 0;
    for (QByteArray &piece : pieces) {
      piece = whole.mid(at, piece.size());
      at += piece.size();
    }
    if (early) pieces.last() += payload;

    const int client = raw::connectTo(e.inbound);
    QVERIFY(client >= 0);
    std::thread writer([&] {
      raw::sendPieces(client, pieces);
      if (!early) raw::sendAll(client, payload);
    });
    const QByteArray answer = raw::read(client, 12);
    const QByteArray echoed = raw::read(client, payload.size());
    writer.join();
    ::close(client);
    QCOMPARE(answer.toHex(), QByteArray("0500"
                                        "05000001000000000000"));
    QCOMPARE(echoed.size(), payload.size());
    QVERIFY(echoed == payload);
    const ControlAnswer traffic = control(e.dir.controlPort, QStringLiteral("/traffic"), bearer());
    QVERIFY2(traffic.body.value(QStringLiteral("up")).toInteger() >= payload.size(),
             QJsonDocument(traffic.body).toJson().constData());
    QVERIFY2(traffic.body.value(QStringLiteral("down")).toInteger() >= payload.size(),
             QJsonDocument(traffic.body).toJson().constData());
    const QString log = e.dir.log();
    QVERIFY2(log.contains(QString(logged).replace(QStringLiteral("@PORT@"), QString::number(echo.port()))),
             qPrintable(log));
  }

  // A CONNECT the engine cannot or will not carry out is answered with the code that says why, and the
  // log says so.
  void socksConnectAnswered_data() {
    QTest::addColumn<QString>("outbound");  // the first outbound (out_proxy), which takes everything
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("v6");
    QTest::addColumn<int>("reply");
    QTest::addColumn<QString>("logged");
    const QString direct = QStringLiteral(R"({"type": "direct", "tag": "out_proxy"})");
    QTest::newRow("nothing listens there")
        << direct << QString() << false << 0x05 << QStringLiteral("Connection refused");
    QTest::newRow("nothing listens there, IPv6")
        << direct << QString() << true << 0x05 << QStringLiteral("Connection refused");
    QTest::newRow("rejected by a rule")
        << direct << QStringLiteral(R"({"ip_cidr": ["127.0.0.0/8", "::1/128"], "action": "reject"})") << false
        << 0x02 << QStringLiteral("rejected by rule");
    QTest::newRow("block outbound") << QStringLiteral(R"({"type": "block", "tag": "out_proxy"})") << QString()
                                    << false << 0x02 << QStringLiteral("via block[out_proxy]");
  }

  void socksConnectAnswered() {
    QFETCH(QString, outbound);
    QFETCH(QString, rules);
    QFETCH(bool, v6);
    QFETCH(int, reply);
    QFETCH(QString, logged);
    // A port nobody listens on: taken, then let go.
    quint16 port = 0;
    {
      QTcpServer probe;
      if (!probe.listen(v6 ? QHostAddress::LocalHostIPv6 : QHostAddress::LocalHost, 0))
        QSKIP("no loopback for this address family");
      port = probe.serverPort();
    }
    EngineDir dir;
    dir.writeAll(outbound, rules);
    RunningEngine engine(dir.dir.path());
    QVERIFY(waitStarted(dir.controlPort));
    const QByteArray address = v6 ? QByteArray::fromHex(
                                        "04"
                                        "00000000000000000000000000000001")
                                  : QByteArray::fromHex(
                                        "01"
                                        "7f000001");
    const RawAnswer answer =
        exchange(fixture::inboundPort(dir.logPath()), QByteArray::fromHex("050100"
                                                                          "050100") +
                                                          address + raw::portBytes(port));
    QCOMPARE(answer.bytes.toHex(), QByteArray("0500"
                                              "05") +
                                       QByteArray::number(reply, 16).rightJustified(2, '0') +
                                       "0001000000000000");
    QVERIFY(answer.closed);
    const QString target =
        v6 ? QStringLiteral("[::1]:%1").arg(port) : QStringLiteral("127.0.0.1:%1").arg(port);
    const QString log = dir.log();
    QVERIFY2(log.contains(target) && log.contains(logged), qPrintable(log));
  }

  // Clients that leave part-way through their handshake, politely or with a reset: the engine lets go of
  // every descriptor they held and goes on serving.
  void clientLeavesMidHandshake_data() {
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("reset");
    const QList<QPair<const char *, QByteArray>> stages{
        {"nothing sent", QByteArray()},
        {"half a greeting", QByteArray::fromHex("0502")},
        {"the greeting", QByteArray::fromHex("050100")},
        {"half a request", QByteArray::fromHex("050100"
                                               "0501000309") +
                               "local"},
        {"half an HTTP head", QByteArray("CONNECT 127.0.0.1:80 HTTP/1.1\r\n")}};
    for (const auto &[name, bytes] : stages) {
      QTest::addRow("%s, closed", name) << bytes << false;
      QTest::addRow("%s, reset", name) << bytes << true;
    }
  }

  void clientLeavesMidHandshake() {
    QFETCH(QByteArray, sent);
    QFETCH(bool, reset);
    raw::Echo echo;
    DirectEngine e;
    QVERIFY2(e.inbound != 0, qPrintable(e.dir.log()));
    const quint16 inbound = e.inbound;
    const qint64 pid = e.engine.process.processId();
    const int resting = raw::descriptorsOf(pid);
    std::vector<int> clients;
    for (int i = 0; i < 40; ++i) {
      const int c = raw::connectTo(inbound);
      QVERIFY(c >= 0);
      QVERIFY(raw::sendAll(c, sent));
      clients.push_back(c);
    }
    // Each has been seen (a greeting is answered) before it goes.
    if (sent.startsWith(char(0x05)) && sent.size() >= 3)
      for (int c : clients) QCOMPARE(raw::read(c, 2), QByteArray::fromHex("0500"));
    for (int c : clients) {
      if (reset) {
        const linger abortive{1, 0};
        ::setsockopt(c, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
      }
      ::close(c);
    }
    QVERIFY2(
        QTest::qWaitFor([&] { return raw::descriptorsOf(pid) <= resting; }, 10000),
        qPrintable(QStringLiteral("%1 descriptors, %2 at rest").arg(raw::descriptorsOf(pid)).arg(resting)));
    // Still serving.
    const int client = raw::connectTo(inbound);
    QVERIFY(raw::sendAll(client, QByteArray::fromHex("050100"
                                                     "050100017f000001") +
                                     raw::portBytes(echo.port()) + "ping"));
    QCOMPARE(raw::read(client, 16), QByteArray::fromHex("0500"
                                                        "05000001000000000000") +
                                        "ping");
    ::close(client);
  }

  // SIGTERM while connections are in every stage of their handshake and more keep arriving: each is
  // closed, the engine ends at once, without a word on standard error.
  void stopsWithHandshakesUnderway() {
    raw::Echo echo;
    DirectEngine e;
    QVERIFY2(e.inbound != 0, qPrintable(e.dir.log()));
    const quint16 inbound = e.inbound;
    const QList<QByteArray> stages{QByteArray(), QByteArray::fromHex("05"), QByteArray::fromHex("050100"),
                                   QByteArray::fromHex("050100"
                                                       "050100017f"),
                                   QByteArray("GET http://")};
    std::vector<int> clients;
    for (int i = 0; i < 40; ++i) {
      const int c = raw::connectTo(inbound);
      QVERIFY(c >= 0);
      QVERIFY(raw::sendAll(c, stages.at(i % stages.size())));
      clients.push_back(c);
    }
    const int relayed = raw::connectTo(inbound);
    QVERIFY(raw::sendAll(relayed, QByteArray::fromHex("050100"
                                                      "050100017f000001") +
                                      raw::portBytes(echo.port())));
    QCOMPARE(raw::read(relayed, 12).size(), 12);
    // And new ones arriving all the while, so that the stop meets connections being accepted and read.
    std::atomic<bool> arriving{true};
    std::vector<std::thread> newcomers;
    for (int t = 0; t < 4; ++t)
      newcomers.emplace_back([&] {
        while (arriving.load()) {
          const int c = raw::connectTo(inbound);
          if (c < 0) continue;
          raw::sendAll(c, QByteArray::fromHex("050100" "050100017f000001") + raw::portBytes(echo.port()));
          ::close(c);
        }
      });
    QTest::qWait(200);
    e.engine.term();
    const bool ended = e.engine.endsCleanly();
    arriving = false;
    for (auto &t : newcomers) t.join();
    QVERIFY(ended);
    const QByteArray err = e.engine.process.readAllStandardError();
    QVERIFY2(err.isEmpty(), err.constData());
    clients.push_back(relayed);
    for (int c : clients) {
      raw::read(c);  // ends: the engine closed it
      ::close(c);
    }
  }

  void stopsCleanlyOnTerm() {
    fixture::HttpServer server;
    DirectEngine e;
    QVERIFY2(e.inbound != 0, qPrintable(e.dir.log()));
    const quint16 inbound = e.inbound;
    // A client that stays connected must not hold the engine up.
    QTcpSocket idle;
    idle.setProxy(QNetworkProxy::NoProxy);
    idle.connectToHost(QHostAddress::LocalHost, inbound);
    QVERIFY(idle.waitForConnected(3000));
    e.engine.term();
    QVERIFY(e.engine.endsCleanly());
    const QString log = e.dir.log();
    QVERIFY(log.contains(QStringLiteral("engine stopped")));
    // One line about the missing desktop settings; every line starts with its time.
    QCOMPARE(log.count(QStringLiteral("system proxy: not set")), 1);
    for (const QString &line : log.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
      QVERIFY2(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3} [A-Z]+ )"))
                   .match(line)
                   .hasMatch(),
               qPrintable(line));
    QTcpSocket again;
    again.setProxy(QNetworkProxy::NoProxy);
    again.connectToHost(QHostAddress::LocalHost, inbound);
    QVERIFY(!again.waitForConnected(1000));
  }

  // Connections still relaying when SIGTERM comes are closed without a word: the client's log is the
  // engine's standard error, and a line per connection there hides the lines that matter.
  void stopsQuietlyWithActiveRelays() {
    QTcpServer destination;  // holds every connection open and keeps sending
    QList<QTcpSocket *> held;
    QObject::connect(&destination, &QTcpServer::newConnection, &destination, [&] {
      while (QTcpSocket *s = destination.nextPendingConnection()) {
        held << s;
        s->write(QByteArray(256 * 1024, 'x'));
      }
    });
    QVERIFY(destination.listen(QHostAddress::LocalHost, 0));
    DirectEngine e;
    QVERIFY2(e.inbound != 0, qPrintable(e.dir.log()));
    const quint16 inbound = e.inbound;
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int i = 0; i < 8; ++i) {
      auto client = std::make_unique<QTcpSocket>();
      client->setProxy(QNetworkProxy(i % 2 ? QNetworkProxy::HttpProxy : QNetworkProxy::Socks5Proxy,
                                     QStringLiteral("127.0.0.1"), inbound));
      client->connectToHost(QStringLiteral("127.0.0.1"), destination.serverPort());
      QVERIFY(client->waitForConnected(3000));
      clients.push_back(std::move(client));
    }
    QVERIFY(QTest::qWaitFor([&] { return held.size() == 8 && clients.back()->bytesAvailable() > 0; }, 5000));
    e.engine.term();
    QVERIFY(e.engine.endsCleanly());
    const QByteArray err = e.engine.process.readAllStandardError();
    QVERIFY2(err.isEmpty(), err.constData());
  }

  // The desktop's proxy follows the engine and comes back to the user's own settings: on SIGTERM, and through
  // "clear" after a crash. An engine being replaced leaves its successor's settings alone.
  void systemProxy() {
    QTemporaryDir bin, keys;
    QVERIFY(QFile::link(QDir(qEnvironmentVariable("BREVANE_SOURCE_DIR"))
                            .filePath(QStringLiteral("tests/engine/fake_gsettings")),
                        bin.filePath(QStringLiteral("gsettings"))));
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + savedPath);
    qputenv("FAKE_GSETTINGS_DIR", keys.path().toLocal8Bit());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    auto key = [&](const QString &schema, const QString &name) {
      QFile f(keys.filePath(schema + QLatin1Char(' ') + name));
      return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    };
    auto setKey = [&](const QString &schema, const QString &name, const QByteArray &value) {
      QFile f(keys.filePath(schema + QLatin1Char(' ') + name));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(value + '\n');
    };
    const QString proxy = QStringLiteral("org.gnome.system.proxy");
    const QString http = QStringLiteral("org.gnome.system.proxy.http");
    setKey(proxy, QStringLiteral("mode"), "'auto'");
    setKey(http, QStringLiteral("host"), "'corp.proxy'");
    setKey(http, QStringLiteral("port"), "3128");
    auto userSettings = [&] {
      return key(proxy, QStringLiteral("mode")) == QLatin1String("'auto'") &&
             key(http, QStringLiteral("host")) == QLatin1String("'corp.proxy'") &&
             key(http, QStringLiteral("port")) == QLatin1String("3128");
    };
    const QString autostart = QDir(qEnvironmentVariable("XDG_CONFIG_HOME"))
                                  .filePath(QStringLiteral("autostart/brevane-restore-proxy.desktop"));
    QVERIFY(autostart.startsWith(qEnvironmentVariable("BREVANE_TEST_ROOT")) &&
            !qEnvironmentVariableIsEmpty("BREVANE_TEST_ROOT"));
    // The entry's command, split as a desktop session splits an Exec line without quotes.
    auto autostartCommand = [&] {
      QFile f(autostart);
      if (!f.open(QIODevice::ReadOnly)) return QStringList();
      for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Exec=")))
          return line.mid(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
      }
      return QStringList();
    };
    auto runCommand = [](const QStringList &command) {
      QProcess p;
      p.start(command.value(0), command.mid(1));
      if (!p.waitForFinished(10000)) return -1;
      return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    auto pointsAt = [&](const EngineDir &dir) {
      return key(proxy, QStringLiteral("mode")) == QLatin1String("'manual'") &&
             key(http, QStringLiteral("host")) == QLatin1String("'127.0.0.1'") &&
             key(http, QStringLiteral("port")) == QString::number(fixture::inboundPort(dir.logPath()));
    };
    // The engine reports started once its inbound listens; the desktop's settings follow right after, and
    // the engine logs when it has written all of them.
    auto startedAndSet = [&](const EngineDir &dir) {
      return waitStarted(dir.controlPort) && QTest::qWaitFor(
                                                 [&] {
                                                   return dir.log().contains(QLatin1String("system proxy: set to")) &&
                                                          pointsAt(dir);
                                                 },
                                                 10000);
    };

    {  // set while running, restored on SIGTERM
      EngineDir dir;
      dir.writeAll(QStringLiteral(R"({"type": "direct", "tag": "out_proxy"})"));
      RunningEngine engine(dir.dir.path());
      QVERIFY2(startedAndSet(dir), qPrintable(dir.log()));
      QVERIFY(key(QStringLiteral("org.gnome.system.proxy.socks"), QStringLiteral("host")) ==
              QLatin1String("'127.0.0.1'"));
      QVERIFY(QFile::exists(autostart));
      engine.process.terminate();
      QVERIFY(engine.process.waitForFinished(5000));
      QCOMPARE(engine.process.exitCode(), 0);
      QVERIFY(userSettings());
      QVERIFY(!QFile::exists(autostart));  // a clean stop leaves no login-time repair behind
    }
    {  // a killed engine is repaired by "clear"
      EngineDir dir;
      dir.writeAll(QStringLiteral(R"({"type": "direct", "tag": "out_proxy"})"));
      RunningEngine engine(dir.dir.path());
      QVERIFY2(startedAndSet(dir), qPrintable(dir.log()));
      engine.process.kill();
      QVERIFY(engine.process.waitForFinished(5000));
      QVERIFY(pointsAt(dir));
      QVERIFY(QFile::exists(autostart));
      QProcess clear;
      clear.start(enginePath(), {QStringLiteral("-S"), passPhrase(), QStringLiteral("clear")});
      QVERIFY(clear.waitForFinished(10000));
      QCOMPARE(clear.exitCode(), 0);
      QVERIFY(userSettings());
      QVERIFY(!QFile::exists(autostart));
    }
    {  // a killed engine (or a power cut) is repaired at the next login by the autostart entry's command
      EngineDir dir;
      dir.writeAll(QStringLiteral(R"({"type": "direct", "tag": "out_proxy"})"));
      RunningEngine engine(dir.dir.path());
      QVERIFY2(startedAndSet(dir), qPrintable(dir.log()));
      const QStringList command = autostartCommand();
      QCOMPARE(command, (QStringList{enginePath(), QStringLiteral("restore-proxy")}));
      // No secret in the entry, which lives in the user's configuration folder.
      QFile entry(autostart);
      QVERIFY(entry.open(QIODevice::ReadOnly));
      QVERIFY(!entry.readAll().contains(passPhrase().toUtf8()));
      entry.close();
      // While the engine runs, the marker is not stale: the command changes nothing.
      QCOMPARE(runCommand(command), 0);
      QVERIFY(pointsAt(dir));
      QVERIFY(QFile::exists(autostart));
      engine.process.kill();
      QVERIFY(engine.process.waitForFinished(5000));
      QVERIFY(pointsAt(dir));
      QCOMPARE(runCommand(command), 0);
      QVERIFY(userSettings());
      QVERIFY(!QFile::exists(autostart));
      // Run again (another login): nothing saved, nothing changed.
      QCOMPARE(runCommand(command), 0);
      QVERIFY(userSettings());
    }
    {  // the old engine stops after its successor set the proxy
      EngineDir first, second;
      first.writeAll(QStringLiteral(R"({"type": "direct", "tag": "out_proxy"})"));
      second.writeAll(QStringLiteral(R"({"type": "direct", "tag": "out_proxy"})"));
      RunningEngine a(first.dir.path());
      QVERIFY2(startedAndSet(first), qPrintable(first.log()));
      RunningEngine b(second.dir.path());
      QVERIFY2(startedAndSet(second), qPrintable(second.log()));
      a.process.terminate();
      QVERIFY(a.process.waitForFinished(5000));
      QVERIFY(pointsAt(second));
      b.process.terminate();
      QVERIFY(b.process.waitForFinished(5000));
      QVERIFY(userSettings());
    }
    {  // "clear" before a start leaves a running engine's settings to that engine, which restores them as it
       // stops: a connect does not wait for an engine on its way out
      EngineDir dir;
      dir.writeAll(QStringLiteral(R"({"type": "direct", "tag": "out_proxy"})"));
      RunningEngine engine(dir.dir.path());
      QVERIFY2(startedAndSet(dir), qPrintable(dir.log()));
      QProcess clear;
      clear.start(enginePath(), {QStringLiteral("-S"), passPhrase(), QStringLiteral("clear")});
      QVERIFY(clear.waitForFinished(10000));
      QCOMPARE(clear.exitCode(), 0);
      QVERIFY(pointsAt(dir));
      engine.process.terminate();
      QVERIFY(engine.process.waitForFinished(10000));
      QVERIFY(userSettings());
      QVERIFY(!QFile::exists(autostart));
    }
    {  // a stop while the settings are being written (a disconnect right after "connected") ends with the
       // user's own settings: each write of the desktop tool takes a while here
      qputenv("FAKE_GSETTINGS_DELAY", "0.1");
      DirectEngine e;
      QVERIFY2(e.inbound != 0, qPrintable(e.dir.log()));
      QVERIFY(!pointsAt(e.dir));  // eight writes of 0.1 s each are not done yet
      e.engine.process.terminate();
      QVERIFY(e.engine.process.waitForFinished(10000));
      QCOMPARE(e.engine.process.exitCode(), 0);
      qunsetenv("FAKE_GSETTINGS_DELAY");
      QVERIFY(userSettings());
      QVERIFY(!QFile::exists(autostart));
      // The log still tells what happened to the desktop, in order: set (by the writes the stop waited
      // for), then restored.
      const QString log = e.dir.log();
      const qsizetype set = log.indexOf(QLatin1String("system proxy: set to"));
      QVERIFY2(set >= 0 && log.indexOf(QLatin1String("system proxy: restored")) > set, qPrintable(log));
    }
    qputenv("PATH", savedPath);
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

  // An address other than loopback lets other machines use the proxy or read the control API: the log says
  // so. The addresses here belong to no machine, so the engine cannot listen and stops, after warning.
  void nonLoopbackListenIsWarned_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("warning");
    QTest::newRow("inbound")
        << QStringLiteral("inbounds.json")
        << QByteArray(R"({"inbounds": [{"type": "mixed", "tag": "in_mixed", "listen": "192.0.2.1"}]})")
        << QStringLiteral("WARN inbounds.json: inbounds[0].listen: 192.0.2.1 is not a loopback address");
    QTest::newRow("control API")
        << QStringLiteral("experimental.json")
        << QByteArray(
               R"({"experimental": {"clash_api": {"external_controller": "192.0.2.1:9090", "secret": "s"}}})")
        << QStringLiteral(
               "WARN experimental.json: experimental.clash_api.external_controller: 192.0.2.1 is not a "
               "loopback address");
  }

  void nonLoopbackListenIsWarned() {
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QString, warning);
    EngineDir dir;
    dir.writeAll(QStringLiteral(R"({"type": "direct", "tag": "out_proxy"})"));
    dir.write(file, text);
    RunningEngine engine(dir.dir.path());
    QVERIFY(engine.process.waitForFinished(10000));
    QVERIFY(engine.process.exitCode() != 0);
    QVERIFY2(dir.log().contains(warning), qPrintable(dir.log()));
  }

  void inboundOnLoopbackOnly() {
    DirectEngine e;
    QVERIFY2(e.inbound != 0, qPrintable(e.dir.log()));
    QVERIFY(e.dir.log().contains(QStringLiteral("inbound/mixed[in_mixed]: listening on 127.0.0.1:")));
    QVERIFY(!e.dir.log().contains(QStringLiteral("not a loopback address")));
  }
};

QTEST_GUILESS_MAIN(TstEngine)
#include "tst_engine.moc"

// UDP through the engine: a program's SOCKS5 UDP ASSOCIATE at the engine's inbound, carried by the socks
// outbound to a second engine acting as the node server, and from there to an echo server, all on loopback.
#include <deployment.h>

#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>
#include <optional>

#include "../engine/engine_fixture.h"

namespace {

QString enginePath() {
  return QDir(qEnvironmentVariable("BREVANE_BUILD_DIR")).filePath(QStringLiteral("embedded_service"));
}

// An echo server: every datagram goes back to its sender as it came. Records who sent what.
class UdpEcho : public QObject {
 public:
  explicit UdpEcho(const QHostAddress &on = QHostAddress(QHostAddress::LocalHost)) {
    m_socket.bind(on, 0);
    connect(&m_socket, &QUdpSocket::readyRead, this, [this] {
      while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram d = m_socket.receiveDatagram();
        if (!d.isValid()) continue;
        received << d.data();
        senderPorts << quint16(d.senderPort());
        m_socket.writeDatagram(d.data(), d.senderAddress(), quint16(d.senderPort()));
      }
    });
  }
  QHostAddress address() const { return m_socket.localAddress(); }
  quint16 port() const { return m_socket.localPort(); }
  QList<QByteArray> received;
  QList<quint16> senderPorts;

 private:
  QUdpSocket m_socket;
};

// One engine run on loopback: a mixed inbound on a fixed port, the given outbounds and rules, a debug log.
struct Engine {
  QTemporaryDir dir;
  QProcess process;
  quint16 port = fixture::freePort();

  Engine(const QString &outbounds, const QString &rules, const QString &final,
         const QStringList &environment = {}) {
    const QList<std::pair<QString, QString>> files{
        {QStringLiteral("log.json"),
         QStringLiteral(R"({"log": {"level": "debug", "output": "%1"}})").arg(logPath())},
        {QStringLiteral("inbounds.json"),
         QStringLiteral(
             R"({"inbounds": [{"type": "mixed", "tag": "in", "listen": "127.0.0.1", "listen_port": %1}]})")
             .arg(port)},
        {QStringLiteral("dns.json"),
         QStringLiteral(R"({"dns": {"servers": [{"tag": "local", "type": "local"}]}})")},
        {QStringLiteral("outbounds.json"), QStringLiteral(R"({"outbounds": [%1]})").arg(outbounds)},
        {QStringLiteral("experimental.json"), QStringLiteral(R"({"experimental": {}})")},
        {QStringLiteral("route.json"),
         QStringLiteral(R"({"route": {"rules": [%1], "final": "%2"}})").arg(rules, final)},
    };
    for (const auto &[name, text] : files) {
      QFile f(dir.filePath(name));
      if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &setting : environment)
      env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    // Under a name of its own: other tests' (and clients') stop paths end every "embedded_service" by name.
    const QString link = dir.filePath(QStringLiteral("udp-test-engine"));
    QFile::link(enginePath(), link);
    process.start(link, {QStringLiteral("-S"), QString::fromLatin1(deployment::kEnginePassphrase),
                         QStringLiteral("run"), QStringLiteral("-C"), dir.path()});
  }
  ~Engine() {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(5000)) process.kill();
    process.waitForFinished(1000);
  }
  bool started() { return process.waitForStarted(5000) && fixture::waitForPort(port, 10000); }
  QString logPath() const { return dir.filePath(QStringLiteral("engine.log")); }
  QString log() const {
    QFile f(logPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // The ports of the UDP relays this engine opened for programs, in order.
  QList<quint16> relayPorts() const {
    QList<quint16> ports;
    auto it = QRegularExpression(QStringLiteral(R"(UDP: relay on [^ ]*:(\d+) )")).globalMatch(log());
    while (it.hasNext()) ports << quint16(it.next().captured(1).toUInt());
    return ports;
  }
  QString socksOutbound() const {
    return QStringLiteral(R"({"type": "socks", "tag": "out_node", "server": "127.0.0.1", "server_port": %1})")
        .arg(port);
  }
};

const QString kDirect = QStringLiteral(R"({"type": "direct", "tag": "out_direct"})");

// A node server as the local service runs one: our engine with a direct outbound.
struct NodeServer : Engine {
  NodeServer() : Engine(kDirect, {}, QStringLiteral("out_direct")) {}
};

// A client engine whose traffic goes to a node server unless a rule names the direct outbound: the set-up
// most cases begin with. The client is started only once the node runs.
struct NodeRoute {
  NodeServer node;
  std::optional<Engine> client;

  bool start(const QString &rules = {}, const QStringList &environment = {}) {
    if (!node.started()) return false;
    client.emplace(node.socksOutbound() + QLatin1Char(',') + kDirect, rules, QStringLiteral("out_node"),
                   environment);
    return client->started();
  }
};

// A program's side of UDP ASSOCIATE, spoken byte by byte: the control connection and the relay it names.
struct Program {
  QTcpSocket control;
  QUdpSocket udp;
  quint16 relayPort = 0;

  // from: where the program's datagrams come from (the control connection is always from 127.0.0.1).
  bool associate(quint16 inbound, const QHostAddress &from = QHostAddress(QHostAddress::LocalHost)) {
    control.setProxy(QNetworkProxy::NoProxy);
    udp.setProxy(QNetworkProxy::NoProxy);
    if (!udp.bind(from, 0)) return false;
    control.connectToHost(QHostAddress::LocalHost, inbound);
    if (!control.waitForConnected(3000)) return false;
    control.write(QByteArray::fromHex("050100") + QByteArray::fromHex("05030001000000000000"));
    QByteArray answer;
    if (!QTest::qWaitFor(
            [&] {
              answer += control.readAll();
              return answer.size() >= 12;
            },
            5000))
      return false;
    // Method choice, then VER REP RSV ATYP(IPv4) ADDR PORT.
    if (!answer.startsWith(QByteArray::fromHex("0500050000017f000001"))) return false;
    relayPort = quint16((quint8(answer.at(10)) << 8) | quint8(answer.at(11)));
    return relayPort != 0;
  }

  static QByteArray header(const QHostAddress &address, quint16 port) {
    QByteArray out = QByteArray::fromHex("000000");
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
      out += char(0x01);
      const quint32 v4 = address.toIPv4Address();
      for (int shift = 24; shift >= 0; shift -= 8) out += char(v4 >> shift);
    } else {
      out += char(0x04);
      const Q_IPV6ADDR v6 = address.toIPv6Address();
      out += QByteArray(reinterpret_cast<const char *>(v6.c), 16);
    }
    out += char(port >> 8);
    out += char(port & 0xff);
    return out;
  }

  static QByteArray header(const QByteArray &name, quint16 port) {
    QByteArray out = QByteArray::fromHex("00000003") + char(name.size()) + name;
    out += char(port >> 8);
    out += char(port & 0xff);
    return out;
  }

  void send(const QHostAddress &to, quint16 port, const QByteArray &payload, QUdpSocket *via = nullptr) {
    (via ? via : &udp)->writeDatagram(header(to, port) + payload, QHostAddress::LocalHost, relayPort);
  }

  // The next datagram from the relay, header and all; empty (and ok false) when none came in time.
  QByteArray receive(bool *ok, int waitMs = 5000) {
    *ok = QTest::qWaitFor([&] { return udp.hasPendingDatagrams(); }, waitMs);
    return *ok ? udp.receiveDatagram().data() : QByteArray();
  }
};

// True once nothing holds the UDP port on 127.0.0.1 any more.
bool udpPortReleased(quint16 port, int waitMs = 5000) {
  return QTest::qWaitFor(
      [&] {
        QUdpSocket probe;
        return probe.bind(QHostAddress::LocalHost, port);
      },
      waitMs);
}

// A program associated at an engine that sends everything direct, after a first datagram ("first") went to
// `echo` and came back: the relay's program is fixed from then on.
struct DirectAssociation {
  Engine engine{kDirect, {}, QStringLiteral("out_direct")};
  Program program;

  bool start(const UdpEcho &echo) {
    if (!engine.started() || !program.associate(engine.port)) return false;
    program.send(echo.address(), echo.port(), "first");
    bool ok = false;
    (void)program.receive(&ok);
    return ok;
  }
};

// A SOCKS5 node that wants a user name and password and whose UDP relay answers every datagram with
// itself: enough to see what the engine's socks outbound sends and that it authenticates.
class PasswordNode : public QObject {
 public:
  PasswordNode(QByteArray user, QByteArray password)
      : m_user(std::move(user)), m_password(std::move(password)) {
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket *c = m_server.nextPendingConnection()) {
        c->setParent(this);
        connect(c, &QTcpSocket::readyRead, c, [this, c] { onControl(c); });
      }
    });
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_relay, &QUdpSocket::readyRead, this, [this] {
      while (m_relay.hasPendingDatagrams()) {
        const QNetworkDatagram d = m_relay.receiveDatagram();
        relayed << d.data();
        m_relay.writeDatagram(d.data(), d.senderAddress(), quint16(d.senderPort()));
      }
    });
    m_relay.bind(QHostAddress::LocalHost, 0);
  }
  QString outbound(const QString &password) const {
    return QStringLiteral(
               R"({"type": "socks", "tag": "out_node", "server": "127.0.0.1", "server_port": %1, "version": "5", )"
               R"("username": "%2", "password": "%3"})")
        .arg(m_server.serverPort())
        .arg(QString::fromLatin1(m_user), password);
  }
  QList<QByteArray> relayed;
  QList<QByteArray> requests;  // the UDP ASSOCIATE requests, as received

 private:
  void onControl(QTcpSocket *c) {
    QByteArray in = c->property("in").toByteArray() + c->readAll();
    const int step = c->property("step").toInt();
    if (step == 0 && in.size() >= 2 && in.size() >= 2 + quint8(in.at(1))) {
      in.remove(0, 2 + quint8(in.at(1)));
      c->write(QByteArray::fromHex("0502"));
      c->setProperty("step", 1);
    } else if (step == 1 && in.size() >= 2 && in.size() >= 3 + quint8(in.at(1)) &&
               in.size() >= 3 + quint8(in.at(1)) + quint8(in.at(2 + quint8(in.at(1))))) {
      const int ulen = quint8(in.at(1));
      const int plen = quint8(in.at(2 + ulen));
      const bool good = in.mid(2, ulen) == m_user && in.mid(3 + ulen, plen) == m_password;
      in.remove(0, 3 + ulen + plen);
      c->write(QByteArray::fromHex(good ? "0100" : "0101"));
      if (!good) c->disconnectFromHost();
      c->setProperty("step", 2);
    } else if (step == 2 && in.size() >= 10) {
      requests << in.left(10);
      in.remove(0, 10);
      QByteArray reply = QByteArray::fromHex("050000017f000001");
      reply += char(m_relay.localPort() >> 8);
      reply += char(m_relay.localPort() & 0xff);
      c->write(reply);
      c->setProperty("step", 3);
    }
    c->setProperty("in", in);
  }

  QByteArray m_user, m_password;
  QTcpServer m_server;
  QUdpSocket m_relay;
};

}  // namespace

class TstUdp : public QObject {
  Q_OBJECT
 private slots:
  // Program → engine inbound → socks outbound → engine as node server → echo server and back: every
  // payload comes back whole and in its own datagram, with a header naming the echo server.
  void echoThroughNode_data() {
    QTest::addColumn<QString>("echoAddress");
    QTest::newRow("IPv4") << QStringLiteral("127.0.0.1");
    QTest::newRow("IPv6") << QStringLiteral("::1");
  }

  void echoThroughNode() {
    QFETCH(QString, echoAddress);
    UdpEcho echo{QHostAddress(echoAddress)};
    if (echo.port() == 0) QSKIP("no loopback for this address family");
    NodeRoute route;
    QVERIFY(route.start());
    Program program;
    QVERIFY(program.associate(route.client->port));

    const QList<QByteArray> payloads{QByteArray("ping"), QByteArray(1400, 'u'), QByteArray(),
                                     QByteArray::fromHex("000000017f00000100350a0d00ff")};
    for (const QByteArray &payload : payloads) {
      program.send(echo.address(), echo.port(), payload);
      bool ok = false;
      const QByteArray answer = program.receive(&ok);
      QVERIFY2(ok, qPrintable(QStringLiteral("no echo of %1 bytes").arg(payload.size())));
      QCOMPARE(answer, Program::header(echo.address(), echo.port()) + payload);
    }
    QCOMPARE(echo.received, payloads);
    // It went through the node: the node opened a relay for the client engine.
    QCOMPARE(route.node.relayPorts().size(), 1);
    QVERIFY2(route.client->log().contains(QStringLiteral("via socks[out_node]")),
             qPrintable(route.client->log()));
  }

  // Only the program that made the association may use its relay: a datagram from another address, or
  // from another port once the first datagram fixed it, is dropped and reaches no one.
  void foreignSourceDropped_data() {
    QTest::addColumn<QString>("foreignAddress");
    QTest::newRow("another loopback address") << QStringLiteral("127.0.0.2");
    QTest::newRow("another port of the same address") << QStringLiteral("127.0.0.1");
  }

  void foreignSourceDropped() {
    QFETCH(QString, foreignAddress);
    UdpEcho echo;
    DirectAssociation direct;
    QVERIFY(direct.start(echo));
    bool ok = false;

    QUdpSocket foreign;
    QVERIFY(foreign.bind(QHostAddress(foreignAddress), 0));
    direct.program.send(echo.address(), echo.port(), "foreign", &foreign);
    QVERIFY(!QTest::qWaitFor([&] { return foreign.hasPendingDatagrams(); }, 500));
    // The program's own datagram sent after it still goes through; the foreign one never arrived.
    direct.program.send(echo.address(), echo.port(), "second");
    const QByteArray answer = direct.program.receive(&ok);
    QVERIFY(ok);
    QVERIFY(answer.endsWith("second"));
    QCOMPARE(echo.received, (QList<QByteArray>{"first", "second"}));
    QVERIFY(direct.engine.log().contains(QStringLiteral("dropped (not the associated program)")));
  }

  // Answers reach the program only from addresses the engine sent to: a stranger on another address who
  // learns the engine's outgoing port gets nothing through; the peer's own address, from any port, does.
  void strangerCannotAnswer() {
    UdpEcho echo;
    DirectAssociation direct;
    QVERIFY(direct.start(echo));
    bool ok = false;
    const quint16 outgoing = echo.senderPorts.first();

    QUdpSocket stranger, peer;
    QVERIFY(stranger.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    QVERIFY(peer.bind(QHostAddress::LocalHost, 0));
    stranger.writeDatagram("stranger", QHostAddress::LocalHost, outgoing);
    QTest::qWait(100);
    peer.writeDatagram("peer", QHostAddress::LocalHost, outgoing);
    const QByteArray answer = direct.program.receive(&ok);
    QVERIFY(ok);
    QCOMPARE(answer, Program::header(QHostAddress::LocalHost, peer.localPort()) + "peer");
    QVERIFY(!QTest::qWaitFor([&] { return direct.program.udp.hasPendingDatagrams(); }, 300));
  }

  // Closing the control connection ends the association: the engine's relay and, through the socks
  // outbound, the node's relay let go of their ports, and the engine takes new associations as before.
  // The control may close while the first datagram is still on its way to a node not yet associated.
  void associationEndsWithControl_data() {
    QTest::addColumn<bool>("closeAtOnce");
    QTest::newRow("after an echo") << false;
    QTest::newRow("while the node association opens") << true;
  }

  void associationEndsWithControl() {
    QFETCH(bool, closeAtOnce);
    UdpEcho echo;
    NodeRoute route;
    QVERIFY(route.start());
    {
      Program program;
      QVERIFY(program.associate(route.client->port));
      program.send(echo.address(), echo.port(), "hello");
      if (!closeAtOnce) {
        bool ok = false;
        (void)program.receive(&ok);
        QVERIFY(ok);
      }
      program.control.abort();
      QVERIFY(udpPortReleased(program.relayPort));
      // Nothing answers on the old relay any more.
      program.send(echo.address(), echo.port(), "late");
      QTest::qWait(300);
      QVERIFY(!echo.received.contains("late"));
    }
    if (!closeAtOnce) {
      QCOMPARE(route.node.relayPorts().size(), 1);
      QVERIFY(udpPortReleased(route.node.relayPorts().first()));
    }
    // The same engines carry the next association.
    Program next;
    QVERIFY(next.associate(route.client->port));
    next.send(echo.address(), echo.port(), "again");
    bool ok = false;
    QVERIFY(next.receive(&ok).endsWith("again"));
    QVERIFY(ok);
    QCOMPARE(route.client->process.state(), QProcess::Running);
    QCOMPARE(route.node.process.state(), QProcess::Running);
  }

  // Stopping the engine with associations open (the program's relay and the node association) is an
  // ordinary stop: exit status 0, and nothing on standard error (no socket touched from the wrong thread,
  // nothing left for the node to wait on).
  void stopsCleanlyWithOpenAssociations() {
    UdpEcho echo;
    NodeRoute route;
    QVERIFY(route.start());
    Program program;
    QVERIFY(program.associate(route.client->port));
    program.send(echo.address(), echo.port(), "open");
    bool ok = false;
    QVERIFY(program.receive(&ok).endsWith("open"));
    route.client->process.terminate();
    QVERIFY(route.client->process.waitForFinished(10000));
    QCOMPARE(route.client->process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(route.client->process.exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(route.client->process.readAllStandardError()), QString());
    // The node's relay for the stopped engine lets go too.
    QCOMPARE(route.node.relayPorts().size(), 1);
    QVERIFY(udpPortReleased(route.node.relayPorts().first()));
  }

  // An association to a node that stays idle is closed (the node's relay lets go), and the next datagram
  // opens a new one, unnoticed by the program.
  void idleNodeAssociationReopens() {
    UdpEcho echo;
    NodeRoute route;
    QVERIFY(route.start(QString(), {QStringLiteral("BREVANE_ENGINE_UDP_IDLE_TIMEOUT_MS=300")}));
    Program program;
    QVERIFY(program.associate(route.client->port));
    bool ok = false;
    program.send(echo.address(), echo.port(), "one");
    QVERIFY(program.receive(&ok).endsWith("one"));
    QCOMPARE(route.node.relayPorts().size(), 1);
    QVERIFY(udpPortReleased(route.node.relayPorts().first()));
    program.send(echo.address(), echo.port(), "two");
    QVERIFY(program.receive(&ok).endsWith("two"));
    QCOMPARE(route.node.relayPorts().size(), 2);
  }

  // The route rules pick the outbound per destination, as for connections: rejected destinations get
  // nothing, a direct rule bypasses the node, the rest goes through it.
  void rulesChooseTheOutbound() {
    UdpEcho direct, proxied, rejected;
    const QString rules =
        QStringLiteral(R"({"port": [%1], "outbound": "out_direct"}, {"port": [%2], "action": "reject"})")
            .arg(direct.port())
            .arg(rejected.port());
    NodeRoute route;
    QVERIFY(route.start(rules));
    Program program;
    QVERIFY(program.associate(route.client->port));
    bool ok = false;
    program.send(rejected.address(), rejected.port(), "no");
    program.send(direct.address(), direct.port(), "d");
    QVERIFY(program.receive(&ok).endsWith("d"));
    QCOMPARE(route.node.relayPorts().size(), 0);
    program.send(proxied.address(), proxied.port(), "p");
    QVERIFY(program.receive(&ok).endsWith("p"));
    QCOMPARE(route.node.relayPorts().size(), 1);
    QVERIFY(rejected.received.isEmpty());
  }

  // A node with a user name and password: the association authenticates first; with the wrong password
  // nothing is relayed, and the engine's log says why without the password.
  void nodeWithPassword_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("relayed");
    QTest::newRow("right password") << QStringLiteral("s3cret-pass") << true;
    QTest::newRow("wrong password") << QStringLiteral("wrong-pass") << false;
  }

  void nodeWithPassword() {
    QFETCH(QString, password);
    QFETCH(bool, relayed);
    PasswordNode node("udp-user", "s3cret-pass");
    Engine client(node.outbound(password), {}, QStringLiteral("out_node"));
    QVERIFY(client.started());
    Program program;
    QVERIFY(program.associate(client.port));
    program.send(QHostAddress(QHostAddress::LocalHost), 7, "via the node");
    bool ok = false;
    const QByteArray answer = program.receive(&ok, relayed ? 5000 : 1000);
    QCOMPARE(ok, relayed);
    if (relayed) {
      // The node saw UDP ASSOCIATE from 0.0.0.0:0 and the datagram with its header.
      QCOMPARE(node.requests, QList<QByteArray>{QByteArray::fromHex("05030001000000000000")});
      QCOMPARE(node.relayed,
               QList<QByteArray>{Program::header(QHostAddress(QHostAddress::LocalHost), 7) + "via the node"});
      QCOMPARE(answer, node.relayed.first());
    } else {
      QVERIFY(node.relayed.isEmpty());
      QVERIFY(QTest::qWaitFor(
          [&] { return client.log().contains(QStringLiteral("refused the user name or password")); }, 3000));
    }
    QVERIFY(!client.log().contains(password));
  }

  // A name is resolved for the rules when a "resolve" rule says so, and an address rule then matches it;
  // without one the name goes on to the node, which resolves it where the traffic leaves.
  void namesAndResolveRules_data() {
    QTest::addColumn<bool>("resolveRule");
    QTest::newRow("resolved, then sent direct by its address") << true;
    QTest::newRow("name handed to the node") << false;
  }

  void namesAndResolveRules() {
    QFETCH(bool, resolveRule);
    UdpEcho echo;
    QString rules = QStringLiteral(R"({"ip_cidr": ["127.0.0.1/32"], "outbound": "out_direct"})");
    if (resolveRule) rules.prepend(QStringLiteral(R"({"action": "resolve", "strategy": "ipv4_only"}, )"));
    NodeRoute route;
    QVERIFY(route.start(rules));
    Program program;
    QVERIFY(program.associate(route.client->port));
    // The node's direct outbound resolves the name by the system too; an IPv4 echo answers either way
    // only when "localhost" has an IPv4 address, as every Debian /etc/hosts gives it.
    program.udp.writeDatagram(Program::header("localhost", echo.port()) + "by name", QHostAddress::LocalHost,
                              program.relayPort);
    bool ok = false;
    const QByteArray answer = program.receive(&ok);
    QVERIFY(ok);
    QVERIFY(answer.endsWith("by name"));
    QCOMPARE(route.node.relayPorts().size(), resolveRule ? 0 : 1);
  }

  // The local service can run its nodes with our engine: such a node carries UDP.
  void serviceNodeCarriesUdp() {
    const QString service = qEnvironmentVariable("BREVANE_SERVICE");
    QVERIFY(!service.isEmpty());
    QTemporaryDir data;
    const quint16 base = fixture::freePort();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(service, {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                            QStringLiteral("--data"), data.path(), QStringLiteral("--node-port-base"),
                            QString::number(base), QStringLiteral("--node-engine"), enginePath()});
    QVERIFY(process.waitForStarted(5000));
    QVERIFY2(QTest::qWaitFor([&] { return process.readAll().contains("listening on"); }, 20000),
             "the service did not start");
    UdpEcho echo;
    Program program;
    QVERIFY(program.associate(base));
    program.send(echo.address(), echo.port(), "through the demo node");
    bool ok = false;
    QVERIFY(program.receive(&ok).endsWith("through the demo node"));
    QVERIFY(ok);
    process.terminate();
    QVERIFY(process.waitForFinished(10000));
  }
};

QTEST_GUILESS_MAIN(TstUdp)
#include "tst_udp.moc"

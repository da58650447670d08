// The relay that carries established connections: bytes arrive intact and in order (handshake bytes first),
// every byte is counted, one side's end reaches the other as an end of its input while the other direction
// goes on, a reset ends both, and nothing is left open when connections end or the relay stops.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QRandomGenerator>
#include <QtTest>
#include <thread>
#include <vector>

#include "socket_relay.h"
#include "traffic_meter.h"

namespace {
// A connected pair of loopback TCP sockets; the test's reads give up after 30 s instead of hanging.
std::pair<int, int> tcpPair() {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
  ::listen(listener, 1);
  socklen_t len = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len);
  const int a = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (::connect(a, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) qFatal("connect failed");
  const int b = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  ::close(listener);
  timeval timeout{30, 0};
  for (int fd : {a, b}) ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  return {a, b};
}

// A program's socket on one end and the server's on the other, with the relay's two sockets in between.
struct Through {
  int client = -1;
  int server = -1;
  Through(SocketRelay &relay, const QByteArray &toServer = {}, const QByteArray &toClient = {}) {
    const auto [c, relayClient] = tcpPair();
    const auto [relayUpstream, s] = tcpPair();
    client = c;
    server = s;
    relay.add(relayClient, relayUpstream, toServer, toClient);
  }
  ~Through() {
    if (client >= 0) ::close(client);
    if (server >= 0) ::close(server);
  }
};

bool sendAll(int fd, const QByteArray &bytes) {
  qsizetype sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += n;
  }
  return true;
}

// Everything until the peer ends its sending; `ok` false on an error or time-out.
QByteArray readToEnd(int fd, bool *ok = nullptr) {
  QByteArray all;
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (ok) *ok = false;
      return all;
    }
    all.append(buffer, n);
  }
  if (ok) *ok = true;
  return all;
}

QByteArray randomBytes(qsizetype size, quint32 seed) {
  QByteArray bytes(size, Qt::Uninitialized);
  QRandomGenerator generator(seed);
  generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
  for (qsizetype i = size / 4 * 4; i < size; ++i) bytes[i] = static_cast<char>(generator.generate());
  return bytes;
}

QByteArray sha(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

int openDescriptors() { return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).count()); }
}  // namespace

class TstSocketRelay : public QObject {
  Q_OBJECT
 private slots:
  // Both directions at once, each ended by a half-close; the handshake's bytes come before the sockets'.
  void transfersIntactAndCounted_data() {
    QTest::addColumn<qsizetype>("up");
    QTest::addColumn<qsizetype>("down");
    QTest::addColumn<QByteArray>("handshakeUp");
    QTest::addColumn<QByteArray>("handshakeDown");
    QTest::newRow("large both ways") << qsizetype(48 << 20) << qsizetype(48 << 20) << QByteArray("GET / HTTP/1.1\r\n")
                                     << QByteArray::fromHex("05000001000000000000");
    QTest::newRow("large down, nothing up") << qsizetype(0) << qsizetype(64 << 20) << QByteArray() << QByteArray();
    QTest::newRow("odd sizes") << qsizetype(65537) << qsizetype(1) << QByteArray("x") << QByteArray("y");
    QTest::newRow("handshake bytes only") << qsizetype(0) << qsizetype(0) << QByteArray(300000, 'u')
                                          << QByteArray(300000, 'd');
  }

  void transfersIntactAndCounted() {
    QFETCH(qsizetype, up);
    QFETCH(qsizetype, down);
    QFETCH(QByteArray, handshakeUp);
    QFETCH(QByteArray, handshakeDown);
    TrafficMeter meter;
    SocketRelay relay(&meter, 2);
    Through t(relay, handshakeUp, handshakeDown);
    const QByteArray upBytes = randomBytes(up, 1);
    const QByteArray downBytes = randomBytes(down, 2);
    QByteArray atServer, atClient;
    bool serverOk = false, clientOk = false;
    std::thread server([&] {
      std::thread writer([&] {
        sendAll(t.server, downBytes);
        ::shutdown(t.server, SHUT_WR);
      });
      atServer = readToEnd(t.server, &serverOk);
      writer.join();
    });
    std::thread writer([&] {
      sendAll(t.client, upBytes);
      ::shutdown(t.client, SHUT_WR);
    });
    atClient = readToEnd(t.client, &clientOk);
    writer.join();
    server.join();
    QVERIFY(serverOk);
    QVERIFY(clientOk);
    QCOMPARE(atServer.size(), handshakeUp.size() + up);
    QCOMPARE(atClient.size(), handshakeDown.size() + down);
    QCOMPARE(sha(atServer), sha(handshakeUp + upBytes));
    QCOMPARE(sha(atClient), sha(handshakeDown + downBytes));
    // The relay counts what it reads from the sockets; the handshake's bytes were counted by the session.
    QTRY_COMPARE(relay.connectionCount(), 0);
    QCOMPARE(meter.totalUp(), qint64(up));
    QCOMPARE(meter.totalDown(), qint64(down));
  }

  // One side ending its sending does not end the other direction: the relay passes the end on and goes on.
  void halfCloseReachesTheOtherSide_data() {
    QTest::addColumn<bool>("clientEndsFirst");
    QTest::newRow("client ends first (a request, then the answer)") << true;
    QTest::newRow("server ends first (a banner, then the client's words)") << false;
  }

  void halfCloseReachesTheOtherSide() {
    QFETCH(bool, clientEndsFirst);
    TrafficMeter meter;
    SocketRelay relay(&meter, 1);
    Through t(relay);
    const int first = clientEndsFirst ? t.client : t.server;
    const int second = clientEndsFirst ? t.server : t.client;
    QVERIFY(sendAll(first, "first words"));
    ::shutdown(first, SHUT_WR);
    bool ok = false;
    QCOMPARE(readToEnd(second, &ok), QByteArray("first words"));
    QVERIFY(ok);
    // The side that ended still receives.
    QVERIFY(sendAll(second, QByteArray(1 << 20, 'r') + "last"));
    ::shutdown(second, SHUT_WR);
    const QByteArray reply = readToEnd(first, &ok);
    QVERIFY(ok);
    QCOMPARE(reply.size(), (1 << 20) + 4);
    QVERIFY(reply.endsWith("last"));
    QTRY_COMPARE(relay.connectionCount(), 0);
  }

  // A side that sends more than a pipe holds and closes at once: the relay still holds part of it (in its pipe,
  // its sockets) when it learns of the end, and passes every byte on, in order, before the end. The reader
  // takes small bites, so the relay's pipe stays full while the end arrives.
  void endBehindAFullPipe_data() {
    QTest::addColumn<bool>("serverSends");
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("server, a bulk pipe and one byte") << true << qsizetype((1 << 20) + 1);
    QTest::newRow("server, many pipes") << true << qsizetype(6 << 20);
    QTest::newRow("client, a bulk pipe and one byte") << false << qsizetype((1 << 20) + 1);
    QTest::newRow("client, many pipes") << false << qsizetype(6 << 20);
  }

  void endBehindAFullPipe() {
    QFETCH(bool, serverSends);
    QFETCH(qsizetype, size);
    TrafficMeter meter;
    SocketRelay relay(&meter, 1);
    Through t(relay);
    int &sender = serverSends ? t.server : t.client;
    const int receiver = serverSends ? t.client : t.server;
    const QByteArray bytes = randomBytes(size, 3);
    std::thread writer([&] {
      sendAll(sender, bytes);
      ::close(sender);  // a full close right behind the last byte
      sender = -1;
    });
    QByteArray got;
    char bite[4096];
    ssize_t n;
    while ((n = ::read(receiver, bite, sizeof bite)) > 0) got.append(bite, n);
    writer.join();
    QCOMPARE(n, ssize_t(0));  // an end, not a reset or a time-out
    QCOMPARE(got.size(), size);
    QCOMPARE(sha(got), sha(bytes));
    ::shutdown(receiver, SHUT_WR);  // the other direction ends too: the connection is over
    QTRY_COMPARE(relay.connectionCount(), 0);
    QCOMPARE(serverSends ? meter.totalDown() : meter.totalUp(), qint64(size));
  }

  // A side that goes away for good (a reset) ends the whole connection; the other side sees it end.
  void resetEndsBothSides() {
    TrafficMeter meter;
    SocketRelay relay(&meter, 1);
    Through t(relay);
    QVERIFY(sendAll(t.client, "hello"));
    char buffer[16];
    QCOMPARE(::read(t.server, buffer, sizeof buffer), ssize_t(5));
    linger hard{1, 0};
    ::setsockopt(t.server, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(t.server);
    t.server = -1;
    QVERIFY(::read(t.client, buffer, sizeof buffer) <= 0);  // an end or a reset, not a hang
    QTRY_COMPARE(relay.connectionCount(), 0);
  }

  // Many short connections at once, all ending: every one is carried, counted and let go, and stopping the
  // relay afterwards leaves no descriptor open (pipes kept for reuse included).
  void manyConnectionsEnd() {
    const int before = openDescriptors();
    {
      TrafficMeter meter;
      SocketRelay relay(&meter, 4);
      constexpr int kConnections = 300;
      std::vector<std::unique_ptr<Through>> all;
      for (int i = 0; i < kConnections; ++i) all.push_back(std::make_unique<Through>(relay));
      std::vector<std::thread> servers;
      std::atomic<int> answered{0};
      for (auto &t : all) {
        const int server = t->server;
        servers.emplace_back([server, &answered] {
          if (readToEnd(server) == "ping" && sendAll(server, "pong")) ++answered;
          ::shutdown(server, SHUT_WR);
        });
      }
      int ponged = 0;
      for (auto &t : all) {
        sendAll(t->client, "ping");
        ::shutdown(t->client, SHUT_WR);
      }
      for (auto &t : all) ponged += readToEnd(t->client) == "pong";
      for (auto &s : servers) s.join();
      QCOMPARE(answered.load(), kConnections);
      QCOMPARE(ponged, kConnections);
      QTRY_COMPARE(relay.connectionCount(), 0);
      QCOMPARE(meter.totalUp(), qint64(4 * kConnections));
      QCOMPARE(meter.totalDown(), qint64(4 * kConnections));
      all.clear();
    }
    QCOMPARE(openDescriptors(), before);
  }

  // Stopping closes connections that are still open, without waiting for their sides.
  void stopClosesOpenConnections() {
    const int before = openDescriptors();
    TrafficMeter meter;
    auto relay = std::make_unique<SocketRelay>(&meter, 2);
    std::vector<std::unique_ptr<Through>> idle;
    for (int i = 0; i < 20; ++i) idle.push_back(std::make_unique<Through>(*relay));
    QVERIFY(sendAll(idle.front()->client, "x"));
    char c;
    QCOMPARE(::read(idle.front()->server, &c, 1), ssize_t(1));
    relay->stop();
    for (auto &t : idle) {
      char buffer[8];
      QVERIFY(::read(t->client, buffer, sizeof buffer) <= 0);
      QVERIFY(::read(t->server, buffer, sizeof buffer) <= 0);
    }
    QCOMPARE(relay->connectionCount(), 0);
    // Handed over after the stop: closed at once.
    idle.push_back(std::make_unique<Through>(*relay));
    char buffer[8];
    QVERIFY(::read(idle.back()->client, buffer, sizeof buffer) <= 0);
    idle.clear();
    relay.reset();
    QCOMPARE(openDescriptors(), before);
  }
};

QTEST_GUILESS_MAIN(TstSocketRelay)
#include "tst_socket_relay.moc"

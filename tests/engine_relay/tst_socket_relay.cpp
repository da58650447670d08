// The relay that carries established connections: bytes arrive intact and in order (handshake bytes first),
// every byte is counted, one side's end reaches the other as an end of its input while the other direction
// goes on, a reset ends both, and nothing is left open when connections end or the relay stops.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QRandomGenerator>
#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "socket_relay.h"
#include "traffic_meter.h"

namespace {
// A connected pair of loopback TCP sockets; the test's reads give up after 30 s instead of hanging. With
// `small`, the first socket's send buffer and the second's receive buffer are the kernel's smallest, so that
// bytes the second does not read back up early.
std::pair<int, int> tcpPair(bool small = false) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int least = 1;
  if (small) ::setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &least, sizeof least);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
  ::listen(listener, 1);
  socklen_t len = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len);
  const int a = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (small) ::setsockopt(a, SOL_SOCKET, SO_SNDBUF, &least, sizeof least);
  if (::connect(a, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) qFatal("connect failed");
  const int b = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  ::close(listener);
  timeval timeout{30, 0};
  for (int fd : {a, b}) ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  return {a, b};
}

// Two connected socket pairs as a loop's guest would hand them over: the relay's ends non-blocking, the
// program's client and the server blocking.
struct GuestPair {
  int client, server, relayClient, relayUpstream;
};
GuestPair guestPair() {
  const auto [relayClient, client] = tcpPair();
  const auto [relayUpstream, server] = tcpPair();
  for (int fd : {relayClient, relayUpstream}) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  return {client, server, relayClient, relayUpstream};
}

// A program's socket on one end and the server's on the other, with the relay's two sockets in between.
struct Through {
  int client = -1;
  int server = -1;
  // small: the relay's sockets send into the kernel's smallest buffers (what the program and the server do
  // not read backs up in the relay itself).
  Through(SocketRelay &relay, const QByteArray &toServer = {}, const QByteArray &toClient = {},
          bool small = false) {
    const auto [relayClient, c] = tcpPair(small);
    const auto [relayUpstream, s] = tcpPair(small);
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

  // A direction starts by copying and changes to splicing once it has carried 64 KiB: the bytes keep their
  // order across the change, including bytes still waiting for a slow reader when it comes, and the end
  // follows the last of them, while the other direction goes on.
  void copyThenSpliceKeepsOrderAndEnd_data() {
    QTest::addColumn<bool>("serverSends");
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<qsizetype>("piece");       // the sender's writes
    QTest::addColumn<bool>("readerLate");      // the reader starts once everything has been sent
    QTest::newRow("up, small writes across the change") << false << qsizetype(300 * 1024) << qsizetype(1000) << false;
    QTest::newRow("down, small writes across the change") << true << qsizetype(300 * 1024) << qsizetype(1000) << false;
    QTest::newRow("up, the change's size exactly") << false << qsizetype(64 * 1024) << qsizetype(64 * 1024) << false;
    QTest::newRow("down, one byte past the change") << true << qsizetype(64 * 1024 + 1) << qsizetype(4096) << false;
    QTest::newRow("up, reader late") << false << qsizetype(2 << 20) << qsizetype(7000) << true;
    QTest::newRow("down, reader late") << true << qsizetype(2 << 20) << qsizetype(7000) << true;
  }

  void copyThenSpliceKeepsOrderAndEnd() {
    QFETCH(bool, serverSends);
    QFETCH(qsizetype, size);
    QFETCH(qsizetype, piece);
    QFETCH(bool, readerLate);
    TrafficMeter meter;
    SocketRelay relay(&meter, 1);
    Through t(relay, {}, {}, readerLate);  // a late reader's bytes wait in the relay across the change
    const int sender = serverSends ? t.server : t.client;
    const int receiver = serverSends ? t.client : t.server;
    const QByteArray bytes = randomBytes(size, 4);
    std::atomic<bool> allSent{false};
    std::thread writer([&] {
      for (qsizetype at = 0; at < size; at += piece)
        if (!sendAll(sender, bytes.mid(at, piece))) return;
      ::shutdown(sender, SHUT_WR);
      allSent = true;
    });
    if (readerLate) QTRY_VERIFY(allSent.load());
    bool ok = false;
    const QByteArray got = readToEnd(receiver, &ok);
    writer.join();
    QVERIFY(ok);
    QCOMPARE(got.size(), size);
    QCOMPARE(sha(got), sha(bytes));
    // The other way still carries, and ends in turn.
    QVERIFY(sendAll(receiver, "and back"));
    ::shutdown(receiver, SHUT_WR);
    QCOMPARE(readToEnd(sender, &ok), QByteArray("and back"));
    QVERIFY(ok);
    QTRY_COMPARE(relay.connectionCount(), 0);
    QCOMPARE(serverSends ? meter.totalDown() : meter.totalUp(), qint64(size));
  }

  // An ended connection's pipe goes to a later connection of the same loop only when it is empty: one that
  // ends with bytes still in its pipe (its reader reset the connection) does not pass them on. (A pipe grown
  // for a bulk transfer is never kept; a pipe is kept only where growing it was refused.)
  void reusedPipeCarriesOnlyItsConnection_data() {
    QTest::addColumn<bool>("firstResets");
    QTest::newRow("after a connection that ended cleanly") << false;
    QTest::newRow("after a reset with bytes left in the pipe") << true;
  }

  void reusedPipeCarriesOnlyItsConnection() {
    QFETCH(bool, firstResets);
    TrafficMeter meter;
    SocketRelay relay(&meter, 1);  // one loop: both connections share its pipes
    constexpr qsizetype kFirstPart = 64 * 1024;  // carried by copying; what follows goes through a pipe
    constexpr qsizetype kRest = 40 * 1024;       // what follows, through the pipe
    {
      // The server's small receive buffer holds back what it does not read, in the relay's pipe.
      Through first(relay, {}, {}, true);
      const QByteArray bytes = randomBytes(kFirstPart + kRest, 5);
      QVERIFY(sendAll(first.client, bytes.left(kFirstPart)));
      QByteArray got(kFirstPart, Qt::Uninitialized);
      qsizetype have = 0;
      while (have < kFirstPart) {
        const ssize_t n = ::read(first.server, got.data() + have, static_cast<size_t>(kFirstPart - have));
        QVERIFY(n > 0);
        have += n;
      }
      QVERIFY(sendAll(first.client, bytes.mid(kFirstPart)));
      ::shutdown(first.client, SHUT_WR);
      if (firstResets) {
        QTRY_COMPARE(meter.totalUp(), qint64(kFirstPart + kRest));  // the relay has read it all
        linger hard{1, 0};
        ::setsockopt(first.server, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        ::close(first.server);
        first.server = -1;
      } else {
        bool ok = false;
        got += readToEnd(first.server, &ok);
        QVERIFY(ok);
        QCOMPARE(sha(got), sha(bytes));
        ::shutdown(first.server, SHUT_WR);
      }
      QTRY_COMPARE(relay.connectionCount(), 0);
    }
    Through second(relay);
    const QByteArray bytes = randomBytes(kFirstPart + kRest, 6);
    std::thread writer([&] {
      sendAll(second.client, bytes);
      ::shutdown(second.client, SHUT_WR);
    });
    bool ok = false;
    const QByteArray got = readToEnd(second.server, &ok);
    writer.join();
    QVERIFY(ok);
    QCOMPARE(got.size(), bytes.size());
    QCOMPARE(sha(got), sha(bytes));
  }

  // A loop's guest hands pairs over on that loop (relayHere); a loop carrying more than another passes the
  // pair on. Whatever was waiting on the sockets at that moment (bytes, an end), the handshake's bytes and
  // the descriptors the guest still watched go with it: every byte arrives in order, the ends pass, and the
  // guest's handler hears nothing more of the sockets.
  void pairHandedOverOnALoopKeepsBytesAndEnds_data() {
    QTest::addColumn<bool>("watched");        // the guest still watches both sockets when it hands them over
    QTest::addColumn<bool>("sentBefore");     // both sides sent (and the client ended) before the hand-over
    QTest::addColumn<qsizetype>("bulk");      // bytes each way after the hand-over
    QTest::newRow("watched, bytes and the client's end waiting") << true << true << qsizetype(0);
    QTest::newRow("watched, bulk both ways after") << true << false << qsizetype(3 << 20);
    QTest::newRow("not watched, bytes waiting, then bulk") << false << true << qsizetype(2 << 20);
  }

  void pairHandedOverOnALoopKeepsBytesAndEnds() {
    QFETCH(bool, watched);
    QFETCH(bool, sentBefore);
    QFETCH(qsizetype, bulk);
    struct Listener final : SocketRelay::Handler {
      std::atomic<bool> handedOver{false};
      std::atomic<int> heardAfter{0};
      void onEvents(uint32_t) override {
        if (handedOver) ++heardAfter;
      }
    };
    constexpr int kPairs = 6;
    TrafficMeter meter;
    SocketRelay relay(&meter, 2);
    Listener listener;
    std::vector<GuestPair> ends;
    for (int i = 0; i < kPairs; ++i) {
      ends.push_back(guestPair());
      if (sentBefore) {
        QVERIFY(sendAll(ends[i].client, "early up " + QByteArray::number(i)));
        ::shutdown(ends[i].client, SHUT_WR);
        QVERIFY(sendAll(ends[i].server, "early down " + QByteArray::number(i)));
      }
    }
    // All of them handed over on loop 0, one after the other: the later ones move to loop 1.
    QVERIFY(relay.onEveryLoop([&](SocketRelay::LoopPort &port) {
      if (port.index() != 0) return;
      for (int i = 0; i < kPairs; ++i) {
        if (watched) {
          QVERIFY(port.watch(ends[i].relayClient, EPOLLIN | EPOLLRDHUP, &listener));
          QVERIFY(port.watch(ends[i].relayUpstream, EPOLLIN, &listener));
        }
        port.relayHere(ends[i].relayClient, ends[i].relayUpstream, "hs up " + QByteArray::number(i) + ";",
                       "hs down " + QByteArray::number(i) + ";", watched, watched);
      }
      listener.handedOver = true;
    }));
    QVERIFY(relay.connectionsOn(1) > 0);
    QVERIFY(relay.connectionsOn(0) > 0);
    for (int i = 0; i < kPairs; ++i) {
      const QByteArray n = QByteArray::number(i);
      const QByteArray upBulk = randomBytes(bulk, 10 + i), downBulk = randomBytes(bulk, 20 + i);
      std::thread writer([&] {
        if (!sentBefore) {
          sendAll(ends[i].client, upBulk);
          ::shutdown(ends[i].client, SHUT_WR);
        }
        sendAll(ends[i].server, downBulk);
        ::shutdown(ends[i].server, SHUT_WR);
      });
      bool upOk = false, downOk = false;
      QByteArray atServer;
      std::thread reader([&] { atServer = readToEnd(ends[i].server, &upOk); });
      const QByteArray atClient = readToEnd(ends[i].client, &downOk);
      reader.join();
      writer.join();
      QVERIFY(upOk);
      QVERIFY(downOk);
      QCOMPARE(sha(atServer), sha("hs up " + n + ";" + (sentBefore ? "early up " + n : upBulk)));
      QCOMPARE(sha(atClient), sha("hs down " + n + ";" + (sentBefore ? "early down " + n : QByteArray()) + downBulk));
      ::close(ends[i].client);
      ::close(ends[i].server);
    }
    QTRY_COMPARE(relay.connectionCount(), 0);
    QCOMPARE(relay.connectionsOn(0) + relay.connectionsOn(1), 0);
    QCOMPARE(listener.heardAfter.load(), 0);
  }

  // Pairs given to the relay go to the loop with the fewest connections: with two loops and loop 0 already
  // carrying two pairs of its own, the next two go to loop 1 (in turn, one would have gone to loop 0), and
  // they carry their bytes there.
  void addedPairsGoToTheLeastLoadedLoop() {
    TrafficMeter meter;
    SocketRelay relay(&meter, 2);
    std::vector<GuestPair> resident;
    QVERIFY(relay.onEveryLoop([&](SocketRelay::LoopPort &port) {
      if (port.index() != 0) return;
      for (int i = 0; i < 2; ++i) {
        resident.push_back(guestPair());
        port.relayHere(resident.back().relayClient, resident.back().relayUpstream, {}, {}, false, false);
      }
    }));
    QCOMPARE(relay.connectionsOn(0), 2);
    QCOMPARE(relay.connectionsOn(1), 0);
    std::vector<std::unique_ptr<Through>> added;
    for (int i = 0; i < 2; ++i) added.push_back(std::make_unique<Through>(relay, "up;", "down;"));
    QCOMPARE(relay.connectionsOn(0), 2);
    QCOMPARE(relay.connectionsOn(1), 2);
    for (const auto &t : added) {
      QVERIFY(sendAll(t->client, "ping"));
      ::shutdown(t->client, SHUT_WR);
      QVERIFY(sendAll(t->server, "pong"));
      ::shutdown(t->server, SHUT_WR);
      bool upOk = false, downOk = false;
      QCOMPARE(readToEnd(t->server, &upOk), QByteArray("up;ping"));
      QCOMPARE(readToEnd(t->client, &downOk), QByteArray("down;pong"));
      QVERIFY(upOk && downOk);
    }
    added.clear();
    for (const GuestPair &e : resident) {
      ::close(e.client);
      ::close(e.server);
    }
    QTRY_COMPARE(relay.connectionCount(), 0);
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

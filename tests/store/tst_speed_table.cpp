/*
 * Unit tests of the node speed table and of the TCP connection probe. A helper builds tables from
 * compact strings. Data-driven slots check the signal-level bands, the fastest-node choice by user
 * level, filtering, per-country minima and ping-output parsing. The TCP slots run the probe
 * against real loopback listeners. SilentListener supplies a port whose handshake never completes,
 * and probeInto runs a probe as a coroutine so a test can watch it while it is in flight. Qt runs
 * private slots in the order they are declared, so stopAllEndsTestsInFlight must stay last: the
 * stop it triggers holds for the rest of the process.
 */
#include <netinet/in.h>
#include <qcoro/qcorotask.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include "platform/test_connection.h"
#include "store/speed_table.h"

Q_DECLARE_METATYPE(SpeedTable)

namespace {
// "id:speed:level:country" entries in measuring order.
SpeedTable table(const QStringList &entries) {
  SpeedTable t;
  for (const QString &e : entries) {
    const QStringList f = e.split(QLatin1Char(':'));
    NodeSpeedMapType r;
    r.speed = f[1].toInt();
    r.vipType = f[2].toInt();
    r.countryCode = f.value(3, QStringLiteral("JP"));
    r.name = QStringLiteral("node ") + f[0];
    t.insert(f[0].toInt(), r);
  }
  return t;
}
}  // namespace

class TstSpeedTable : public QObject {
  Q_OBJECT
 private slots:
  // The rows pin these bands: 0 or below gives 0, 1–100 gives 4, 101–200 gives 3, 300 gives 2,
  // 301–400 gives 1, and above 400 gives 0 again.
  void signalLevel_data() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("level");
    QTest::newRow("no answer") << 0 << 0;
    QTest::newRow("negative") << -3 << 0;
    QTest::newRow("1 ms") << 1 << 4;
    QTest::newRow("100 ms") << 100 << 4;
    QTest::newRow("101 ms") << 101 << 3;
    QTest::newRow("200 ms") << 200 << 3;
    QTest::newRow("300 ms") << 300 << 2;
    QTest::newRow("301 ms") << 301 << 1;
    QTest::newRow("400 ms") << 400 << 1;
    QTest::newRow("401 ms") << 401 << 0;
  }
  void signalLevel() {
    QFETCH(int, speed);
    QFETCH(int, level);
    QCOMPARE(SpeedTable::signalLevel(speed), level);
    // The icon path embeds the level, so the icon follows the same bands.
    QCOMPARE(SpeedTable::signalIcon(speed), QStringLiteral("assets/svg_phone/signal_%1.svg").arg(level));
  }

  // -1 means no node. A user of level 0–2 may use nodes up to their own level, level 3 may use any
  // level, zero speeds never win, and equal speeds go to the later node.
  void fastestNode_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("vipType");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty catalogue") << QStringList{} << 3 << -1;
    // Node 3 is fast but its level 2 is above the user's 1, and the other nodes measured 0, so
    // nothing qualifies.
    QTest::newRow("every allowed node failed") << QStringList{"1:0:1", "2:0:1", "3:40:2"} << 1 << -1;
    QTest::newRow("tie goes to the later node")
        << QStringList{"1:50:1", "2:30:1", "3:30:1", "4:90:1"} << 1 << 3;
    QTest::newRow("free user never gets VIP or SVIP") << QStringList{"1:90:1", "2:5:2", "3:1:3"} << 1 << 1;
    QTest::newRow("VIP user gets VIP, not SVIP") << QStringList{"1:90:1", "2:50:2", "3:1:3"} << 2 << 2;
    QTest::newRow("SVIP user gets any level, even above 3")
        << QStringList{"1:90:1", "2:50:3", "3:7:4"} << 3 << 3;
    QTest::newRow("level 0 user has no level-1 node") << QStringList{"1:10:1", "2:20:1"} << 0 << -1;
    QTest::newRow("zero speeds are skipped") << QStringList{"1:0:1", "2:250:1"} << 1 << 2;
  }
  void fastestNode() {
    QFETCH(QStringList, entries);
    QFETCH(int, vipType);
    QFETCH(int, expected);
    QCOMPARE(table(entries).getFastestNodeId(vipType), expected);
  }

  // Filtering keeps insertion order: level 2 keeps 5, 1 and 2; level 3 also keeps 9; level 0 keeps
  // none, since every level here is at least 1.
  void filterKeepsOrder() {
    const SpeedTable t = table({"5:10:2", "1:20:1", "9:30:3", "2:40:1"});
    QCOMPARE(t.filterByVipType(2).ids(), (QList<int>{5, 1, 2}));
    QCOMPARE(t.filterByVipType(3).ids(), (QList<int>{5, 1, 9, 2}));
    QCOMPARE(t.filterByVipType(0).size(), 0);
  }

  // Nodes 2 and 3 tie at 20 regardless of level, and node 3 is returned. Node 4's 0 does not
  // count. With only zero speeds, the result is a default record with speed 0 and an empty name.
  void minValidSpeedNodeIgnoresLevels() {
    QCOMPARE(table({"1:80:1", "2:20:3", "3:20:2", "4:0:1"}).findMinValidSpeedNode().name,
             QStringLiteral("node 3"));
    const NodeSpeedMapType none = table({"1:0:1"}).findMinValidSpeedNode();
    QCOMPARE(none.speed, 0);
    QCOMPARE(none.name, QString());
  }

  // JP measures 80, 30 and 0, so its minimum valid speed is 30. US has only zeros, and SG is
  // absent; both give 0. The grouping keeps zero-speed nodes, so JP has three entries, in order.
  void perCountry() {
    const SpeedTable t = table({"1:80:1:JP", "2:0:1:US", "3:30:1:JP", "4:0:1:JP", "5:0:1:US"});
    QCOMPARE(t.getMinSpeedByCountry(QStringLiteral("JP")), 30);
    QCOMPARE(t.getMinSpeedByCountry(QStringLiteral("US")), 0);
    QCOMPARE(t.getMinSpeedByCountry(QStringLiteral("SG")), 0);
    const auto byCountry = t.nodeSpeedCountryList();
    QCOMPARE(byCountry.value(QStringLiteral("JP")).size(), 3);
    QCOMPARE(byCountry.value(QStringLiteral("JP")).at(1).speed, 30);
  }

  // Re-inserting an existing id replaces its record but not its position.
  void nodeMetAgainKeepsItsPlace() {
    SpeedTable t = table({"1:80:1", "2:70:1"});
    NodeSpeedMapType again;
    again.speed = 10;
    again.vipType = 1;
    t.insert(1, again);
    QCOMPARE(t.ids(), (QList<int>{1, 2}));
    QCOMPARE(t.value(1).speed, 10);
  }

  // Sub-millisecond replies count as 1, so an answered ping never reads as 0. Other times are
  // floored: 23.9 gives 23. Output without a time gives 0.
  void pingOutput_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("ms");
    QTest::newRow("loopback answers within a millisecond")
        << "64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.069 ms" << 1;
    QTest::newRow("whole milliseconds, rounded down")
        << "64 bytes from 10.0.0.1: icmp_seq=1 ttl=55 time=23.9 ms" << 23;
    QTest::newRow("no reply") << "1 packets transmitted, 0 received, 100% packet loss, time 0ms" << 0;
    QTest::newRow("empty") << "" << 0;
  }
  void pingOutput() {
    QFETCH(QString, output);
    QFETCH(int, ms);
    QCOMPARE(TestConnection::parsePingTime(output), ms);
  }

  // Ping would read a leading dash, or a word after a blank, as an option. Such hosts, and the
  // empty string, are not plain.
  void hostsThatPingWouldReadAsOptions_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("plain");
    QTest::newRow("IPv4") << "127.0.0.1" << true;
    QTest::newRow("IPv6") << "::1" << true;
    QTest::newRow("name") << "node-1.example.org" << true;
    QTest::newRow("option") << "-f" << false;
    QTest::newRow("blank inside") << "1.2.3.4 -f" << false;
    QTest::newRow("empty") << "" << false;
  }
  void hostsThatPingWouldReadAsOptions() {
    QFETCH(QString, host);
    QFETCH(bool, plain);
    QCOMPARE(TestConnection::isPlainHost(host), plain);
  }

  // The server listens on a port the system picks. After close() the same port refuses
  // connections, which is the second case.
  void tcpTest() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const int port = server.serverPort();
    // A node that answers at once on loopback is reachable: never 0.
    QVERIFY(QCoro::waitFor(TestConnection::testTCPConnection(QStringLiteral("127.0.0.1"), port)) >= 1);
    server.close();
    // A refused connection settles at once instead of holding the pass for the whole bound: with a bound
    // of ten minutes, waiting for it would run into the test's own time-out.
    QCOMPARE(QCoro::waitFor(TestConnection::testTCPConnection(QStringLiteral("127.0.0.1"), port,
                                                              std::chrono::minutes(10))),
             0);
    // Port 0 cannot be connected to and gives 0.
    QCOMPARE(QCoro::waitFor(TestConnection::testTCPConnection(QStringLiteral("127.0.0.1"), 0)), 0);
  }

  // A node whose connect never completes counts as 0 once the bound runs out.
  void tcpTestThatNeverAnswers() {
    SilentListener silent;
    QVERIFY(silent.stopsAnswering());
    // The 500 ms bound keeps the wait short; the result must come from the bound running out.
    const int speed = QCoro::waitFor(TestConnection::testTCPConnection(
        QStringLiteral("127.0.0.1"), silent.port, std::chrono::milliseconds(500)));
    QCOMPARE(speed, 0);
  }

  // The end of the program ends a test in flight at once, as no answer, so no coroutine is left waiting,
  // and answers every later test with 0 without trying. Last in this file: the stop lasts for the process.
  void stopAllEndsTestsInFlight() {
    SilentListener silent;
    QVERIFY(silent.stopsAnswering());
    int speed = -1;
    bool done = false;
    // The task runs until it suspends on the connect, so the in-flight count is already 1 before
    // stopAll().
    QCoro::Task<void> probe = probeInto(silent.port, &speed, &done);
    QCOMPARE(TestConnection::testsInFlight(), 1);
    QElapsedTimer timer;
    timer.start();
    TestConnection::stopAll();
    // The wait spins the event loop so the coroutine can resume. Finishing well inside the probe's
    // ten-minute bound shows that stopAll() ended it.
    QTRY_VERIFY_WITH_TIMEOUT(done, 3000);
    QVERIFY(timer.elapsed() < 3000);
    QCOMPARE(speed, 0);
    QCOMPARE(TestConnection::testsInFlight(), 0);
    // A listening server still yields 0, because after stopAll() probes answer without connecting.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QCOMPARE(QCoro::waitFor(TestConnection::testTCPConnection(QStringLiteral("127.0.0.1"), server.serverPort())),
             0);
    QCOMPARE(TestConnection::testsInFlight(), 0);
  }

 private:
  // A loopback listener whose accept queue is full and never emptied: connection attempts get no answer.
  struct SilentListener {
    // Created with the object and left -1 on failure, which stopsAnswering() checks first.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    quint16 port = 0;
    QList<QTcpSocket *> fillers;

    // Binding to loopback port 0 lets the kernel pick a free port, which getsockname() reads back.
    // The listener never accepts, and with a backlog of 0 the queue can still take a connection,
    // so three attempts are made, each waiting up to 300 ms.
    bool stopsAnswering() {
      if (fd < 0) return false;
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) return false;
      socklen_t len = sizeof addr;
      ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
      if (::listen(fd, 0) != 0) return false;
      port = ntohs(addr.sin_port);
      for (int i = 0; i < 3; ++i) {
        auto *s = new QTcpSocket();
        s->connectToHost(QHostAddress::LocalHost, port);
        s->waitForConnected(300);
        fillers << s;
      }
      // The last attempt shows that the listener really stopped answering.
      return fillers.last()->state() != QAbstractSocket::ConnectedState;
    }
    // Deletes the fillers before closing the listening descriptor.
    ~SilentListener() {
      qDeleteAll(fillers);
      if (fd >= 0) ::close(fd);
    }
  };

  // Writes through pointers into the caller's locals, which must outlive the task. The ten-minute
  // bound means only stopAll() can end it in test time.
  static QCoro::Task<void> probeInto(quint16 port, int *speed, bool *done) {
    const QString host = QStringLiteral("127.0.0.1");
    const std::chrono::milliseconds bound = std::chrono::minutes(10);
    *speed = co_await TestConnection::testTCPConnection(host, port, bound);
    *done = true;
  }
};

// A core application is enough; the event loop drives the sockets and coroutines.
QTEST_GUILESS_MAIN(TstSpeedTable)
#include "tst_speed_table.moc"

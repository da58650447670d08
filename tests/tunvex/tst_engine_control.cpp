#include <QCoreApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "../engine/engine_fixture.h"
#include "platform/method_channel.h"
#include "sbox/sbox.h"
#include "tunvex/config.h"
#include "tunvex/proc.h"
#include "tunvex/tunvex.h"
#include "tunvex_plugin.h"
#include "wait_task.h"

// Start, stop and clean with the real engine, as the connection controller drives them.
class TstEngineControl : public QObject {
  Q_OBJECT

  QStringList configDirs() const {
    return QDir(QDir::tempPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  }

  bool waitStarted() {
    return QTest::qWaitFor([] { return waitTask(Sbox::serviceStarted()); }, 15000);
  }

 private slots:
  void initTestCase() {
    QCoreApplication::setOrganizationName(QStringLiteral("Brevane"));
    QCoreApplication::setApplicationName(QStringLiteral("brevaneVPN"));
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");  // no desktop proxy settings in tests
    TunvexPlugin::registerWith(qEnvironmentVariable("BREVANE_BUILD_DIR"));
    // Another run on this machine may hold the deployment's control port.
    Config::setControlPort(fixture::freePort());
  }

  void cleanupTestCase() { waitTask(Proc::stop()); }

  void engineAbsent() {
    waitTask(Tunvex::clean());  // killall finds nothing: not an error
    QVERIFY(Proc::executable().endsWith(QStringLiteral("/embedded_service")));
    QCOMPARE(waitTask(Tunvex::serviceStarted()), false);
    QCOMPARE(waitTask(Tunvex::traffic()), (Traffic{0, 0, false}));
    QCOMPARE(waitTask(Sbox::links()), (SboxLink{0, 0, false}));
  }

  void startTrafficStop() {
    fixture::HttpServer server;
    fixture::SocksNode node;
    QVERIFY(node.started());
    QCOMPARE(Sbox::getWorkingDir(), QStandardPaths::writableLocation(QStandardPaths::CacheLocation));

    const QStringList before = configDirs();
    QElapsedTimer sinceLaunch;
    waitTask(Sbox::startService(node.outbound(), true, QStringLiteral("JP"),
                                server.url(QStringLiteral("/ruleset"))));
    sinceLaunch.start();
    QStringList created = configDirs();
    for (const QString &d : before) created.removeAll(d);
    QCOMPARE(created.size(), 1);
    const QString configDir = QDir(QDir::tempPath()).filePath(created.first());
    // Remembered until removed, so that a run ending within the 10 seconds leaves nothing behind.
    QCOMPARE(Proc::rememberedConfigDirectories(), QStringList{configDir});
    QVERIFY(waitStarted());

    // Global mode: no rule set is fetched, and the loopback server is reached through the node.
    QVERIFY(!server.paths.contains(QStringLiteral("/ruleset/geoip-jp.srs")));
    const QString logPath = QDir(Sbox::getWorkingDir()).filePath(QStringLiteral("app.log"));
    const quint16 inbound = fixture::inboundPort(logPath);
    QVERIFY(inbound != 0);
    const fixture::FetchResult result =
        fixture::fetch(fixture::Via::HttpAbsolute, inbound, QStringLiteral("127.0.0.1"), server.port(),
                       QStringLiteral("/bytes/2000000"));
    QVERIFY(result.ok);
    QCOMPARE(result.body.size(), 2000000);
    const SboxLink link = waitTask(Sbox::links());
    QVERIFY2(link.down >= 2000000, qPrintable(QString::number(link.down)));
    QVERIFY(link.up > 0);

    // The node is the way out: without it the same request fails.
    node.stop();
    QVERIFY(!fixture::fetch(fixture::Via::HttpAbsolute, inbound, QStringLiteral("127.0.0.1"), server.port(),
                            QStringLiteral("/bytes/10"))
                 .ok);

    QVERIFY(QDir(configDir).exists());
    waitTask(Sbox::stopService());
    QVERIFY(QTest::qWaitFor([&] { return Sbox::getConnectLog().contains(QStringLiteral("engine stopped")); },
                            5000));
    QTcpSocket probe;
    probe.setProxy(QNetworkProxy::NoProxy);
    probe.connectToHost(QHostAddress::LocalHost, inbound);
    QVERIFY(!probe.waitForConnected(1000));
    QCOMPARE(waitTask(Sbox::serviceStarted()), false);
    QCOMPARE(waitTask(Sbox::links()), (SboxLink{0, 0, false}));

    // The directory (with the control secret in it) lives 10 seconds from the launch, whether or not the
    // engine still runs.
    QVERIFY(sinceLaunch.elapsed() < 9500);
    QTest::qWait(static_cast<int>(qMax<qint64>(0, 9500 - sinceLaunch.elapsed())));
    QVERIFY(QDir(configDir).exists());
    QVERIFY(QTest::qWaitFor([&] { return !QDir(configDir).exists(); }, 3000));
    QCOMPARE(Proc::rememberedConfigDirectories(), QStringList{});
  }

  // A run that ended (or crashed) within a folder's lifetime left it, with the control secret, in the
  // temporary folder: the next start's clean-up removes it, and only folders the configuration writer
  // could have made.
  void leftoverConfigFoldersGoAtTheNextStart() {
    const auto makeFolder = [](const QString &path) {
      QDir().mkpath(path);
      QFile secret(QDir(path).filePath(QStringLiteral("experimental.json")));
      secret.open(QIODevice::WriteOnly);
      secret.write("{\"secret\":\"x\"}");
    };
    const QString leftover = QDir(QDir::tempPath()).filePath(QStringLiteral("Lf7x2Q"));
    const QString notOurs = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                                .filePath(QStringLiteral("Kp3x9Z"));
    const QString misnamed = QDir(QDir::tempPath()).filePath(QStringLiteral("keep-me"));
    for (const QString &path : {leftover, notOurs, misnamed}) {
      makeFolder(path);
      Proc::rememberConfigDirectory(path);
    }
    QCOMPARE(Proc::rememberedConfigDirectories().size(), 3);
    waitTask(Tunvex::clean());
    QVERIFY(!QDir(leftover).exists());
    QVERIFY(QDir(notOurs).exists());
    QVERIFY(QDir(misnamed).exists());
    QVERIFY(!QFile::exists(Proc::configRecordPath()));
    QDir(notOurs).removeRecursively();
    QDir(misnamed).removeRecursively();
  }

  void ruleModeFetchesCountrySet() {
    fixture::HttpServer server;
    server.texts.insert(QStringLiteral("/ruleset/geoip-jp.srs"), "127.0.0.0/8\n");
    fixture::SocksNode node;
    QVERIFY(node.started());
    waitTask(Sbox::startService(node.outbound(), false, QStringLiteral("JP"),
                                server.url(QStringLiteral("/ruleset"))));
    QVERIFY(waitStarted());
    QVERIFY(server.paths.contains(QStringLiteral("/ruleset/geoip-jp.srs")));
    const quint16 inbound =
        fixture::inboundPort(QDir(Sbox::getWorkingDir()).filePath(QStringLiteral("app.log")));
    node.stop();  // loopback is in the country's set: it must not need the node
    QVERIFY(fixture::fetch(fixture::Via::Socks5, inbound, QStringLiteral("127.0.0.1"), server.port(),
                           QStringLiteral("/bytes/1000"))
                .ok);

    // A start right after a stop kills and clears again before launching, and comes up on the same port.
    waitTask(Sbox::stopService());
    waitTask(Sbox::startService(node.outbound(), false, QStringLiteral("jp"),
                                server.url(QStringLiteral("/ruleset"))));
    QVERIFY(waitStarted());
    // A second start while one runs replaces it.
    waitTask(Sbox::startService(node.outbound(), false, QStringLiteral("jp"),
                                server.url(QStringLiteral("/ruleset"))));
    QVERIFY(waitStarted());
    waitTask(Sbox::stopService());
    QCOMPARE(waitTask(Sbox::serviceStarted()), false);
  }

  void hostCleanUpEndsEngines() {
    QVERIFY(Proc::killAllEmbeddedService());  // none running: still fine
    fixture::SocksNode node;
    waitTask(Sbox::startService(node.outbound(), true, QString(), QString()));
    QVERIFY(waitStarted());
    QVERIFY(Proc::killAllEmbeddedService());
    QVERIFY(QTest::qWaitFor([] { return !waitTask(Sbox::serviceStarted()); }, 5000));
    QVERIFY(QTest::qWaitFor(
        [&] { return Sbox::getConnectLog().endsWith(QStringLiteral("engine stopped\n")); }, 5000));
  }

  // The start-up clean-up runs after the window is up, but a broken engine program must still not keep it
  // (and every engine start, which waits for it) going: a program that does not exist fails at once, one
  // that hangs is killed after the clean-up's limit.
  void cleanUpWithBrokenEngineProgram_data() {
    QTest::addColumn<QString>("script");  // "" = the program does not exist
    QTest::newRow("missing") << QString();
    QTest::newRow("hangs") << QStringLiteral("#!/bin/sh\nexec sleep 600\n");
  }

  void cleanUpWithBrokenEngineProgram() {
    QFETCH(QString, script);
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("embedded_service"));
    if (!script.isEmpty()) {
      QFile file(program);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(script.toUtf8());
      file.close();
      QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    MethodChannel::setMethodCallHandler(
        QStringLiteral("tunvex"), [program](const QString &, const QVariant &) -> QCoro::Task<QVariant> {
          co_return QVariant(program);
        });
    auto restore = qScopeGuard([] { TunvexPlugin::registerWith(qEnvironmentVariable("BREVANE_BUILD_DIR")); });

    QCoro::Task<void> clean = Tunvex::clean();
    QCoro::Task<void> cleaned = Tunvex::cleaned();
    if (!script.isEmpty()) {
      // Engine starts wait while the clean-up runs.
      QTest::qWait(300);
      QVERIFY(!clean.isReady());
      QVERIFY(!cleaned.isReady());
    }
    QVERIFY(QTest::qWaitFor([&] { return clean.isReady(); }, 3 * Tunvex::kCleanLimitMs));
    QVERIFY(QTest::qWaitFor([&] { return cleaned.isReady(); }, 1000));
    if (!script.isEmpty()) {
      // The hung program was killed, not left behind.
      QProcess pgrep;
      pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-f"), program});
      QVERIFY(pgrep.waitForFinished(5000));
      QCOMPARE(pgrep.exitCode(), 1);  // nothing matched
    }
  }

  void locatorFailureEndsStart() {
    MethodChannel::removeMethodCallHandler(QStringLiteral("tunvex"));
    bool raised = false;
    try {
      waitTask(Sbox::startService(QStringLiteral("{}"), true, QString(), QString()));
    } catch (const MethodCallError &) {
      raised = true;
    }
    TunvexPlugin::registerWith(qEnvironmentVariable("BREVANE_BUILD_DIR"));
    QVERIFY(raised);
  }
};

QTEST_GUILESS_MAIN(TstEngineControl)
#include "tst_engine_control.moc"

#include <QDir>
#include <QProcess>
#include <QTcpSocket>
#include <QTest>

#include "free_port.h"
#include "local_service.h"

// Whole journeys through the real program: brevaneVPN (library, plug-in, engine) against the local service on
// the demo deployment's address, 127.0.0.1:18080, with nothing on the first address, 127.0.0.1:18079. The
// program runs journeys.qml in its own QML engine (a build with BREVANE_E2E_HOOKS) and keeps a screenshot per
// step in <build>/e2e-artifacts.
class E2eTest : public QObject {
  Q_OBJECT

 private:
  static bool answers(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    const bool connected = socket.waitForConnected(1000);
    socket.abort();
    return connected;
  }

 private slots:
  void journeys() {
    if (answers(18080)) QSKIP("127.0.0.1:18080 is taken (a demo service running?); the journeys need it");
    if (answers(18079))
      QSKIP("something answers on 127.0.0.1:18079; the first start needs that address refusing");
    const QDir build(qEnvironmentVariable("BREVANE_BUILD_DIR"));
    const QString program = build.filePath(QStringLiteral("brevaneVPN"));
    QVERIFY2(QFile::exists(program), qPrintable(program));

    LocalService service;
    service.setPort(18080);
    QString error;
    if (!service.start(&error)) {
      if (answers(18080)) QSKIP("127.0.0.1:18080 was taken meanwhile");
      QFAIL(qPrintable(error));
    }

    QDir out(build.filePath(QStringLiteral("e2e-artifacts")));
    out.removeRecursively();
    QVERIFY(out.mkpath(QStringLiteral(".")));

    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(
        QStringLiteral("BREVANE_E2E_SCRIPT"),
        QDir(qEnvironmentVariable("BREVANE_SOURCE_DIR")).filePath(QStringLiteral("tests/e2e/journeys.qml")));
    env.insert(QStringLiteral("BREVANE_E2E_OUT"), out.path());
    env.insert(QStringLiteral("BREVANE_E2E_SERVICE"), LocalService::binary());
    env.insert(QStringLiteral("BREVANE_E2E_SERVICE_DATA"), service.dataPath());
    env.insert(QStringLiteral("BREVANE_E2E_BASE"), service.base());
    // Another run on this machine may hold the deployment's control port.
    env.insert(QStringLiteral("BREVANE_E2E_CONTROL_PORT"), QString::number(freeLoopbackPort()));
    host.setProcessEnvironment(env);
    host.setProcessChannelMode(QProcess::MergedChannels);

    host.start(program, {});
    QVERIFY2(host.waitForStarted(10000), qPrintable(host.errorString()));
    QByteArray output;
    QDeadlineTimer deadline(540000);
    while (host.state() != QProcess::NotRunning && !deadline.hasExpired()) {
      host.waitForReadyRead(500);
      output += host.readAll();
    }
    if (host.state() != QProcess::NotRunning) {
      host.terminate();
      if (!host.waitForFinished(10000)) host.kill();
      host.waitForFinished(5000);
    }
    output += host.readAll();
    const QString log = QString::fromUtf8(output);
    // Only the journey's own lines: the program's log is kept in its own file.
    QStringList steps;
    for (const QString &line : log.split(u'\n')) {
      if (line.startsWith(QLatin1String("E2E:"))) steps << line;
    }
    qInfo().noquote() << steps.join(u'\n');
    if (host.exitStatus() != QProcess::NormalExit || host.exitCode() != 0 ||
        !log.contains(QLatin1String("E2E: passed"))) {
      qWarning().noquote() << "program output:\n" << log.right(20000);
    }
    QVERIFY2(log.contains(QLatin1String("E2E: test build, running")),
             "the program does not honour BREVANE_E2E_SCRIPT");
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QVERIFY2(log.contains(QLatin1String("E2E: passed")), "the journeys did not pass");
    QCOMPARE(host.exitCode(), 0);
    QVERIFY(!out.entryList({QStringLiteral("*.png")}).isEmpty());
    // The first start tried the first address, was refused there, and went on to the second.
    QVERIFY2(log.contains(QLatin1String("127.0.0.1:18079/api/ping - Connection refused")),
             "the first address was not tried");
    QVERIFY(!service.requests().filter(QStringLiteral("/api/ping")).isEmpty());
  }
};

QTEST_GUILESS_MAIN(E2eTest)
#include "tst_e2e.moc"

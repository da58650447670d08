/*
 * Tests the "tunvex" method-channel handler installed by `TunvexPlugin::registerWith`. Its "esp"
 * method answers the engine program's absolute path, searched relative to the given program
 * folder, or the bare name "embedded_service" when none is found. Other methods fail with
 * not_implemented. The handler is global, so `cleanup` removes it after each test and
 * `unknownChannel` starts with no handler.
 */
#include <QCoroTask>
#include <QtTest>

#include "platform/method_channel.h"
#include "tunvex_plugin.h"
#include "wait_task.h"

namespace {
// Creates parent folders and writes a one-line shell stub with owner execute bits; a failed check
// ends only this helper, though the test is already marked failed.
void makeExecutable(const QString &path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("#!/bin/sh\n");
  f.close();
  QVERIFY(f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser));
}

// Calls "esp" with no arguments and blocks until the handler answers or throws `MethodCallError`.
QVariant callEsp() {
  return waitTask(MethodChannel::invoke(QStringLiteral("tunvex"), QStringLiteral("esp")));
}
}  // namespace

class TstTunvexPlugin : public QObject {
  Q_OBJECT
 private slots:
  // Runs after every test function so no handler leaks into the next one.
  void cleanup() { MethodChannel::removeMethodCallHandler(QStringLiteral("tunvex")); }

  void esp_data() {
    QTest::addColumn<QStringList>("engines");  // relative to the fixture root, "bin" is the program's folder
    QTest::addColumn<QString>("expected");     // relative to the fixture root, or a bare name
    QTest::newRow("installed under libexec")
        << QStringList{QStringLiteral("libexec/brevanevpn/embedded_service")}
        << QStringLiteral("libexec/brevanevpn/embedded_service");
    QTest::newRow("next to the program in a build tree")
        << QStringList{QStringLiteral("bin/embedded_service")} << QStringLiteral("bin/embedded_service");
    // With both copies present, the libexec one is answered.
    QTest::newRow("installed wins over a stray copy")
        << QStringList{QStringLiteral("bin/embedded_service"),
                       QStringLiteral("libexec/brevanevpn/embedded_service")}
        << QStringLiteral("libexec/brevanevpn/embedded_service");
    QTest::newRow("missing: the bare name") << QStringList{} << QString();
  }

  void esp() {
    QFETCH(QStringList, engines);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("bin"));
    for (const QString &e : engines) makeExecutable(root.filePath(e));
    // The fixture's libexec/brevanevpn folder lies beside bin, so the lookup reaches it from the
    // program folder's parent.
    TunvexPlugin::registerWith(root.filePath(QStringLiteral("bin")));
    const QString answer = callEsp().toString();
    if (expected.isEmpty()) {
      QCOMPARE(answer, QStringLiteral("embedded_service"));
    } else {
      // Canonical paths are compared because the temporary root may be reached through a symbolic
      // link.
      QVERIFY(QFileInfo(answer).isAbsolute());
      QCOMPARE(QFileInfo(answer).fileName(), QStringLiteral("embedded_service"));
      QCOMPARE(QFileInfo(answer).canonicalFilePath(), QFileInfo(root.filePath(expected)).canonicalFilePath());
    }
  }

  void realBuildTree() {
    // The test programs run from a subfolder; the engine lies in the build root, where the client program is.
    TunvexPlugin::registerWith(qEnvironmentVariable("BREVANE_BUILD_DIR"));
    const QString answer = callEsp().toString();
    QCOMPARE(
        answer,
        QDir(qEnvironmentVariable("BREVANE_BUILD_DIR")).absoluteFilePath(QStringLiteral("embedded_service")));
  }

  void otherMethodNotImplemented() {
    // Only "esp" is implemented; any other method name such as "start" gets not_implemented.
    TunvexPlugin::registerWith();
    try {
      waitTask(MethodChannel::invoke(QStringLiteral("tunvex"), QStringLiteral("start")));
      QFAIL("no error");
    } catch (const MethodCallError &e) {
      QCOMPARE(e.code(), QStringLiteral("not_implemented"));
    }
  }

  void unknownChannel() {
    QVERIFY(!MethodChannel::hasHandler(QStringLiteral("tunvex")));
    try {
      callEsp();
      QFAIL("no error");
    } catch (const MethodCallError &e) {
      QCOMPARE(e.code(), QStringLiteral("no_handler"));
    }
  }

  void channelsAreSeparate() {
    MethodChannel::setMethodCallHandler(
        QStringLiteral("echo"), [](const QString &method, const QVariant &args) -> QCoro::Task<QVariant> {
          co_return QVariant(method + QLatin1Char(':') + args.toString());
        });
    // Registering "tunvex" must leave the "echo" handler working, and a folder that does not exist
    // yields the bare name.
    TunvexPlugin::registerWith(QStringLiteral("/nonexistent"));
    QCOMPARE(waitTask(MethodChannel::invoke(QStringLiteral("echo"), QStringLiteral("m"), QStringLiteral("a")))
                 .toString(),
             QStringLiteral("m:a"));
    QCOMPARE(callEsp().toString(), QStringLiteral("embedded_service"));
    MethodChannel::removeMethodCallHandler(QStringLiteral("echo"));
  }
};

QTEST_GUILESS_MAIN(TstTunvexPlugin)
#include "tst_tunvex_plugin.moc"

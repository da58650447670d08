// The program as a user gets it: `cmake --install` of the client into a temporary prefix, its layout, and
// the installed program run from there (offscreen) against the local service on the demo port: it reaches
// the home page, signs in and connects through the engine it finds under libexec.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "local_service.h"

namespace {
// APP_ID is a compile definition that names the desktop entry, the icons and the metainfo file.
const QString kAppId = QStringLiteral(APP_ID);

// Runs a program to its end for up to 120 s with both output channels merged; when a pointer is
// given it receives the exit code, or -1 after a crash.
QString run(const QString &program, const QStringList &args, int *exitCode = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  p.waitForFinished(120000);
  if (exitCode) *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromUtf8(p.readAll());
}

bool portFree(quint16 port) {
  QTcpServer probe;
  return probe.listen(QHostAddress::LocalHost, port);
}

// Processes running `exe`. The engine is started detached, so it is nobody's child; the prefix is this
// test's own, so every process running its engine is the one the program started.
QList<qint64> processesRunning(const QString &exe) {
  QList<qint64> found;
  // Each numeric /proc entry is a process whose exe link names the file it runs, which is compared
  // with the canonical engine path.
  for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool numeric = false;
    const qint64 pid = entry.toLongLong(&numeric);
    if (numeric && QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)) == exe) found << pid;
  }
  return found;
}
}  // namespace

class TstInstall : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void layout();
  void runpathsPointIntoThePrefix();
  void desktopFiles();
  void installedProgramReachesHomeAndConnects();

 private:
  QString at(const QString &relative) const { return QDir(m_prefix.path()).filePath(relative); }
  // The prefix and all its contents are removed when the test object is destroyed, after every
  // test function.
  QTemporaryDir m_prefix;
};

void TstInstall::initTestCase() {
  // Installs only the client component of the build tree named by BREVANE_BUILD_DIR; every later
  // test reads this install, and the install output becomes the failure message.
  QVERIFY(m_prefix.isValid());
  int rc = -1;
  const QString out =
      run(QStringLiteral(CMAKE_PROGRAM),
          {QStringLiteral("--install"), qEnvironmentVariable("BREVANE_BUILD_DIR"), QStringLiteral("--prefix"),
           m_prefix.path(), QStringLiteral("--component"), QStringLiteral("client")},
          &rc);
  QVERIFY2(rc == 0, qPrintable(out));
}

void TstInstall::layout() {
  // The client under bin and the engine under libexec/brevanevpn must both be executable files.
  for (const QString &program :
       {QStringLiteral("bin/brevaneVPN"), QStringLiteral("libexec/brevanevpn/embedded_service")}) {
    const QFileInfo info(at(program));
    QVERIFY2(info.isFile() && info.isExecutable(), qPrintable(program));
  }
  for (const QString &lib :
       {QStringLiteral("libapp_core.so"), QStringLiteral("libapp.so"), QStringLiteral("libtunvex.so")}) {
    QVERIFY2(QFileInfo(at(QStringLiteral("lib/brevanevpn/") + lib)).isFile(), qPrintable(lib));
  }
  // The local service is a component of its own; the client's install has none of it.
  QVERIFY(!QFile::exists(at(QStringLiteral("bin/brevane-service"))));
  // Nothing of the QML module is read from disk: it is compiled into libapp.
  QDirIterator all(m_prefix.path(), QDir::Files, QDirIterator::Subdirectories);
  // Any .qml or qmldir file anywhere in the prefix fails the test.
  while (all.hasNext()) {
    const QString file = all.next();
    QVERIFY2(!file.endsWith(QLatin1String(".qml")) && !file.endsWith(QLatin1String("qmldir")),
             qPrintable(file));
  }
}

void TstInstall::runpathsPointIntoThePrefix() {
  // The canonical path lets a build tree reached through a symlink still be found in readelf's
  // output.
  const QString build = QDir(qEnvironmentVariable("BREVANE_BUILD_DIR")).canonicalPath();
  for (const QString &elf :
       {QStringLiteral("bin/brevaneVPN"), QStringLiteral("lib/brevanevpn/libapp_core.so"),
        QStringLiteral("lib/brevanevpn/libapp.so"), QStringLiteral("lib/brevanevpn/libtunvex.so"),
        QStringLiteral("libexec/brevanevpn/embedded_service")}) {
    // readelf -d prints the dynamic section with its RUNPATH or RPATH; none of the five files may
    // name the build directory.
    const QString dynamic = run(QStringLiteral("readelf"), {QStringLiteral("-d"), at(elf)});
    QVERIFY2(!dynamic.contains(build),
             qPrintable(elf + QStringLiteral(" names the build tree:\n") + dynamic));
  }
  // Every library of ours resolves inside the prefix, through the program's RUNPATH alone.
  const QString ldd = run(QStringLiteral("ldd"), {at(QStringLiteral("bin/brevaneVPN"))});
  for (const QString &lib :
       {QStringLiteral("libapp_core.so"), QStringLiteral("libapp.so"), QStringLiteral("libtunvex.so")}) {
    // Captures the path in an ldd line such as "libapp.so => /path (...)" and compares it
    // canonically with the file in the prefix.
    const QRegularExpression resolved(QRegularExpression::escape(lib) + QStringLiteral(" => (\\S+)"));
    const auto m = resolved.match(ldd);
    QVERIFY2(m.hasMatch(), qPrintable(ldd));
    QCOMPARE(QFileInfo(m.captured(1)).canonicalFilePath(),
             QFileInfo(at(QStringLiteral("lib/brevanevpn/") + lib)).canonicalFilePath());
  }
  // Any unresolved dependency fails, whether it is one of ours or not.
  QVERIFY2(!ldd.contains(QLatin1String("not found")), qPrintable(ldd));
}

void TstInstall::desktopFiles() {
  QFile desktop(at(QStringLiteral("share/applications/%1.desktop").arg(kAppId)));
  QVERIFY(desktop.open(QIODevice::ReadOnly));
  const QString entry = QString::fromUtf8(desktop.readAll());
  // The newlines on both sides make Exec and Icon match whole lines only.
  QVERIFY(entry.contains(QLatin1String("\nExec=brevaneVPN\n")));
  QVERIFY(entry.contains(QStringLiteral("\nIcon=%1\n").arg(kAppId)));
  // Each hicolor size must hold a loadable PNG of exactly that size.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    const QString png = at(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId));
    const QImage icon(png);
    QVERIFY2(!icon.isNull(), qPrintable(png));
    QCOMPARE(icon.size(), QSize(size, size));
  }
  QVERIFY(QFile::exists(at(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(kAppId))));
  int rc = -1;
  // Validates the metainfo without network access; a non-zero exit fails with the tool's report.
  const QString verdict = run(QStringLiteral("appstreamcli"),
                              {QStringLiteral("validate"), QStringLiteral("--no-net"),
                               at(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId))},
                              &rc);
  QVERIFY2(rc == 0, qPrintable(verdict));
}

void TstInstall::installedProgramReachesHomeAndConnects() {
  if (!portFree(18080))
    QSKIP(
        "127.0.0.1:18080 is taken (a demo running?): the installed program knows only the demo's addresses");
  // Another engine on the control port would answer the check below in place of the one the
  // program starts.
  if (!portFree(ENGINE_CONTROL_PORT)) QSKIP("the engine's control port is taken by another engine");

  LocalService service;
  service.setListen(QStringLiteral("127.0.0.1:18080"));
  QString error;
  if (!service.start(&error)) {
    // A listen error on 18080 skips the test; any other start error fails it.
    if (error.contains(QLatin1String("18080")))
      QSKIP(qPrintable(QStringLiteral("cannot listen on 18080: ") + error));
    QFAIL(qPrintable(error));
  }
  const QVariantMap account =
      service.createAccount(service.uniqueEmail(QStringLiteral("install")), QStringLiteral("Passw0rd!"));
  QVERIFY(!account.value(QStringLiteral("email")).toString().isEmpty());

  QTemporaryDir workDir;
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // offscreen runs the program without a display; LD_PRELOAD loads the probe, which reads the
  // account from the next two variables.
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(INSTALL_PROBE));
  env.insert(QStringLiteral("BREVANE_PROBE_ACCOUNT"), account.value(QStringLiteral("email")).toString());
  env.insert(QStringLiteral("BREVANE_PROBE_PASSWORD"), account.value(QStringLiteral("password")).toString());
  // A sanitizer build's program would refuse a library loaded before its run-time.
  env.insert(QStringLiteral("ASAN_OPTIONS"),
             env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
  // Without these, libraries and QML imports cannot come from the test's environment, so the
  // install's RUNPATH and compiled module must be enough.
  env.remove(QStringLiteral("LD_LIBRARY_PATH"));
  env.remove(QStringLiteral("QML_IMPORT_PATH"));
  env.remove(QStringLiteral("QML2_IMPORT_PATH"));
  program.setProcessEnvironment(env);
  program.setWorkingDirectory(workDir.path());
  program.setProcessChannelMode(QProcess::MergedChannels);
  QByteArray console;
  // Output is gathered as it arrives, while the QTRY loops below spin the event loop that delivers
  // readyRead.
  connect(&program, &QProcess::readyRead, this, [&] { console += program.readAll(); });
  program.start(at(QStringLiteral("bin/brevaneVPN")), {});
  QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
  // On any exit from the test, including a failed check, a running program gets SIGTERM and is
  // killed if it has not ended after 15 s.
  const auto stopProgram = qScopeGuard([&] {
    if (program.state() == QProcess::NotRunning) return;
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    if (!program.waitForFinished(15000)) program.kill();
    program.waitForFinished(5000);
  });
  const auto seen = [&](const char *line) { return console.contains(line); };
  // Only the last 4000 bytes of output go into a failure message.
  const auto why = [&] { return QString::fromUtf8(console.right(4000)); };

  // Home: the address probe found the service, the catalogue and the session came through.
  QTRY_VERIFY2_WITH_TIMEOUT(seen("install-probe: home"), qPrintable(why()), 90000);
  QTRY_VERIFY2_WITH_TIMEOUT(service.requestPaths().contains(QStringLiteral("/api/server/node/tree")),
                            qPrintable(service.requestPaths().join(u' ')), 30000);
  QTRY_VERIFY2_WITH_TIMEOUT(seen("install-probe: signed in"), qPrintable(why()), 30000);
  QTRY_VERIFY_WITH_TIMEOUT(service.requestPaths().contains(QStringLiteral("/api/user")), 15000);

  // Connect: the node's configuration is fetched and the engine under libexec starts and answers.
  QTRY_VERIFY2_WITH_TIMEOUT(seen("install-probe: connect pressed"), qPrintable(why()), 30000);
  // The node configuration request shows that the connect press reached the service before the
  // engine is looked for.
  QTRY_VERIFY2_WITH_TIMEOUT(service.requestPaths().contains(QStringLiteral("/api/server/node/config")),
                            qPrintable(why()), 30000);
  const QString engine =
      QFileInfo(at(QStringLiteral("libexec/brevanevpn/embedded_service"))).canonicalFilePath();
  // The engine is found by the canonical path of the installed file, because it is started
  // detached and is nobody's child.
  QTRY_VERIFY2_WITH_TIMEOUT(!processesRunning(engine).isEmpty(), qPrintable(why()), 30000);
  QTRY_VERIFY_WITH_TIMEOUT(
      [] {
        QTcpSocket control;
        control.connectToHost(QHostAddress::LocalHost, ENGINE_CONTROL_PORT);
        if (!control.waitForConnected(1000)) return false;
        control.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        control.waitForReadyRead(2000);
        return control.readAll().startsWith("HTTP/1.");
      }(),
      30000);

  // Quitting stops the engine it started.
  const QList<qint64> engines = processesRunning(engine);
  ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
  // SIGTERM must end the program within 20 s, and the scope guard then finds it not running.
  QVERIFY(program.waitForFinished(20000));
  // Each engine the program started must be gone within 10 s of the program's exit.
  for (qint64 pid : engines)
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(QStringLiteral("/proc/%1/exe").arg(pid)), 10000);
}

QTEST_MAIN(TstInstall)
#include "tst_install.moc"

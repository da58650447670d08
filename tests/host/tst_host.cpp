#include <unistd.h>

#include <QtTest>
#include <csignal>

// Runs the host around a bare window as separate processes: single instance, hide on close, show on a
// second start, and the engine clean-up at termination.
class TstHost : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

  QString killScript() {
    const QString path = m_dir.filePath("fake-killall");
    QFile f(path);
    if (!f.exists()) {
      f.open(QIODevice::WriteOnly);
      // As killall does when no engine runs: a complaint on standard error and status 1.
      f.write(
          "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/kill-calls\"\n"
          "echo \"embedded_service: no process found\" >&2\nexit 1\n");
      f.close();
      f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    return path;
  }
  QStringList killCalls() {
    QFile f(m_dir.filePath("kill-calls"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }

  std::unique_ptr<QProcess> startHost(const QString &killProgram, bool withRuntimeDir = true) {
    auto p = std::make_unique<QProcess>();
    auto env = QProcessEnvironment::systemEnvironment();
    if (!withRuntimeDir) env.remove("XDG_RUNTIME_DIR");
    env.insert("BREVANE_TEST_KILL_PROGRAM", killProgram);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(TEST_HOST), {});
    return p;
  }
  static bool waitForLine(QProcess *p, const QString &line, QByteArray *all, int ms = 10000) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
      if (all->split('\n').contains(line.toUtf8())) return true;
      if (p->state() == QProcess::NotRunning) {
        *all += p->readAllStandardOutput();
        return all->split('\n').contains(line.toUtf8());
      }
      p->waitForReadyRead(100);
      *all += p->readAllStandardOutput();
    }
    return false;
  }

 private slots:
  void cleanup() { QFile::remove(m_dir.filePath("kill-calls")); }

  void secondStartShowsTheFirstAndQuits() {
    auto first = startHost(killScript());
    QByteArray out;
    QVERIFY2(waitForLine(first.get(), "ready", &out), out.constData());
    QVERIFY(out.contains("visible 1"));
    // Plug-ins: the platform services in order, the engine locator last.
    QVERIFY2(
        out.contains("plugins ConnectivityPlugin,DeviceInfoPlugin,FilePickerPlugin,CodeScannerPlugin,"
                     "AppDirectoriesPlugin,ScreenInfoPlugin,PreferencesPlugin,TrayPlugin,UrlOpenerPlugin,"
                     "WindowManagerPlugin,TunvexPlugin"),
        out.constData());
    QVERIFY2(out.contains("tunvex channel 1"), out.constData());

    // The close button hides the window; the application keeps running.
    out.clear();
    first->write("close\n");
    QVERIFY2(waitForLine(first.get(), "visible 0", &out), out.constData());
    QCOMPARE(first->state(), QProcess::Running);

    auto second = startHost(killScript());
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    const QByteArray secondOut = second->readAllStandardOutput();
    QVERIFY2(!secondOut.contains("ready"), secondOut.constData());
    QVERIFY2(secondOut.contains("Another instance is running: handed over to it"), secondOut.constData());
    QVERIFY2(waitForLine(first.get(), "visible 1", &out), out.constData());
    // A second instance runs no clean-up of its own.
    QCOMPARE(killCalls(), QStringList{});

    // Termination (here a terminate signal, as at system shutdown) ends every engine, then the process.
    first->terminate();
    QVERIFY(first->waitForFinished(10000));
    out += first->readAllStandardOutput();
    QCOMPARE(first->exitCode(), 0);
    QVERIFY2(out.contains("exit 0"), out.constData());
    QCOMPARE(killCalls(), QStringList{"-TERM embedded_service"});
    // Quitting with no engine running prints nothing of the kill program's.
    const QByteArray errors = first->readAllStandardError();
    QVERIFY2(!errors.contains("no process found"), errors.constData());

    // The lock went with the first instance: the next start is a first instance again.
    auto third = startHost(killScript());
    out.clear();
    QVERIFY2(waitForLine(third.get(), "ready", &out), out.constData());
    third->terminate();
    QVERIFY(third->waitForFinished(10000));
  }

  // A kill program that cannot start is reported on the console, and termination goes on.
  void killProgramMissing() {
    auto host = startHost(m_dir.filePath("no-such-program"));
    QByteArray out;
    QVERIFY2(waitForLine(host.get(), "ready", &out), out.constData());
    host->terminate();
    QVERIFY(host->waitForFinished(10000));
    out += host->readAllStandardOutput();
    QCOMPARE(host->exitCode(), 0);
    QVERIFY2(out.contains("Kill all embedded service: "), out.constData());
  }

  // A lock left by a process that died does not keep the next start out.
  void staleLockIsTakenOver() {
    auto host = startHost(killScript());
    QByteArray out;
    QVERIFY2(waitForLine(host.get(), "ready", &out), out.constData());
    host->kill();
    QVERIFY(host->waitForFinished(10000));
    auto next = startHost(killScript());
    out.clear();
    QVERIFY2(waitForLine(next.get(), "ready", &out), out.constData());
    next->terminate();
    QVERIFY(next->waitForFinished(10000));
  }

  // Without a runtime folder the lock goes to a folder of this user's alone, not the shared temporary
  // folder, and a second start still finds the first.
  void lockWithoutRuntimeFolderStaysPrivate() {
    const QString shared = QDir::tempPath();
    const QString own = shared + "/brevane-" + QString::number(::getuid());
    auto first = startHost(killScript(), false);
    QByteArray out;
    QVERIFY2(waitForLine(first.get(), "ready", &out), out.constData());
    QVERIFY(QFile::exists(own + "/brevaneVPN-host.lock"));
    QVERIFY(!QFile::exists(shared + "/brevaneVPN-host.lock"));
    QCOMPARE(int(QFile::permissions(own) & 0x0077), 0);  // no group or other bits
    auto second = startHost(killScript(), false);
    QVERIFY(second->waitForFinished(10000));
    QVERIFY(second->readAllStandardOutput().contains("handed over"));
    first->terminate();
    QVERIFY(first->waitForFinished(10000));
  }

  // A folder of that name that is open to others (someone else may have made it) is not used.
  void anOpenFolderOfThatNameIsNotUsed() {
    const QString own = QDir::tempPath() + "/brevane-" + QString::number(::getuid());
    QDir(own).removeRecursively();
    QVERIFY(QDir().mkpath(own));
    QVERIFY(QFile::setPermissions(own, QFileDevice::Permissions(0x7777)));
    auto host = startHost(killScript(), false);
    QByteArray out;
    QVERIFY2(waitForLine(host.get(), "ready", &out), out.constData());
    QVERIFY(!QFile::exists(own + "/brevaneVPN-host.lock"));
    host->terminate();
    QVERIFY(host->waitForFinished(10000));
    QDir(own).removeRecursively();
  }
};

QTEST_GUILESS_MAIN(TstHost)
#include "tst_host.moc"

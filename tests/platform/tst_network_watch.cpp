#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include "platform/network_watch.h"

// The platform's network-change and wake-up source. With BREVANE_EXPECT_NO_SYSTEM_BUS the system bus is out
// of reach: the watch starts all the same and stays silent. Otherwise the test runs a private bus in the
// system bus's place and plays the login manager on it.
class TstNetworkWatch : public QObject {
  Q_OBJECT

  QProcess m_bus;
  QString m_address;
  bool noBus() const { return qEnvironmentVariableIsSet("BREVANE_EXPECT_NO_SYSTEM_BUS"); }

  // A signal of the login manager's interface, sent from a connection that owns `asName` ("" owns none).
  void sendPrepareForSleep(bool sleeping, const QString &asName) {
    const QString connectionName = QStringLiteral("sender-") + (asName.isEmpty() ? QStringLiteral("none") : asName);
    QDBusConnection sender = QDBusConnection::connectToBus(m_address, connectionName);
    QVERIFY(sender.isConnected());
    if (!asName.isEmpty()) QVERIFY(sender.registerService(asName));
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                   QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
    signal << sleeping;
    QVERIFY(sender.send(signal));
  }

 private slots:
  void initTestCase() {
    if (noBus()) return;
    m_bus.setProgram(QStringLiteral("dbus-daemon"));
    m_bus.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    m_bus.start();
    QVERIFY(m_bus.waitForStarted(5000));
    QTRY_VERIFY(m_bus.canReadLine());
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    QVERIFY(!m_address.isEmpty());
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.toUtf8());
  }

  void cleanupTestCase() {
    if (m_bus.state() != QProcess::NotRunning) {
      m_bus.terminate();
      m_bus.waitForFinished(3000);
    }
  }

  void startsWhateverThePlatformOffers() {
    NetworkWatch *watch = NetworkWatch::instance();
    watch->start();
    watch->start();  // once only
    qInfo("network information backend: \"%s\"", qPrintable(watch->backend()));
    QCOMPARE(watch->watchingSleep(), !noBus());
  }

  // Only the wake (PrepareForSleep false) of the login manager itself counts, once per signal.
  void wakeFromSleep() {
    if (noBus()) QSKIP("no system bus in this run");
    QSignalSpy resumed(NetworkWatch::instance(), &NetworkWatch::resumed);
    QSignalSpy changed(NetworkWatch::instance(), &NetworkWatch::networkChanged);
    sendPrepareForSleep(true, QStringLiteral("org.freedesktop.login1"));
    QTest::qWait(300);
    QCOMPARE(resumed.size(), 0);
    sendPrepareForSleep(false, QStringLiteral("org.freedesktop.login1"));
    QTRY_COMPARE(resumed.size(), 1);
    // The same signal from a program that is not the login manager.
    sendPrepareForSleep(false, QString());
    QTest::qWait(300);
    QCOMPARE(resumed.size(), 1);
    QCOMPARE(changed.size(), 0);
  }

  void testHooks() {
    QSignalSpy resumed(NetworkWatch::instance(), &NetworkWatch::resumed);
    QSignalSpy changed(NetworkWatch::instance(), &NetworkWatch::networkChanged);
    NetworkWatch::instance()->simulateNetworkChange();
    NetworkWatch::instance()->simulateResume();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(resumed.size(), 1);
  }
};

QTEST_GUILESS_MAIN(TstNetworkWatch)
#include "tst_network_watch.moc"

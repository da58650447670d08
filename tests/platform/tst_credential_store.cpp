#include <QtTest>

#include "platform/credential_store.h"
#include "platform/log.h"

namespace {
template <typename T>
T run(QCoro::Task<T> task) {
  return QCoro::waitFor(std::move(task));
}
}  // namespace

// Runs twice: against the Secret Service of the test session, and with the session bus out of reach
// (BREVANE_EXPECT_IN_MEMORY=1), where the run must keep values in memory and say so once.
class TstCredentialStore : public QObject {
  Q_OBJECT

  QStringList m_console;
  bool m_expectMemory = qEnvironmentVariableIntValue("BREVANE_EXPECT_IN_MEMORY") == 1;

 private slots:
  void initTestCase() {
    Log::setSink([this](Log::Kind kind, const QString &line) {
      if (kind == Log::Kind::Console) m_console << line;
    });
  }

  void roundTrip_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("token") << QStringLiteral("token") << QStringLiteral("a1b2c3d4e5f6");
    QTest::newRow("non-ASCII value") << QStringLiteral("account:张三")
                                     << QStringLiteral("密码 with blanks & \"quotes\"");
    QTest::newRow("long value") << QStringLiteral("long") << QString(4096, QLatin1Char('x'));
  }

  void roundTrip() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    CredentialStore &store = CredentialStore::instance();
    QVERIFY(!run(store.contains(key)));
    QCOMPARE(run(store.read(key)), QString());

    run(store.write(key, value));
    QVERIFY(run(store.contains(key)));
    QCOMPARE(run(store.read(key)), value);

    run(store.write(key, value + QStringLiteral("-2")));
    QCOMPARE(run(store.read(key)), value + QStringLiteral("-2"));

    run(store.remove(key));
    QVERIFY(!run(store.contains(key)));
    QCOMPARE(run(store.read(key)), QString());
    run(store.remove(key));  // removing what is not there is no error
    QVERIFY(!run(store.contains(key)));
  }

  void backendAsExpected() {
    QCOMPARE(CredentialStore::instance().inMemory(), m_expectMemory);
    const QStringList notices = m_console.filter(QStringLiteral("Credential store"));
    QCOMPARE(notices.size(), m_expectMemory ? 1 : 0);
    // Whatever was stored never reaches the console.
    for (const QString &line : m_console) QVERIFY(!line.contains(QStringLiteral("a1b2c3d4e5f6")));
  }

  // Items written by the real store survive this program: they live in the keyring, not in memory.
  void storedOutsideTheProcess() {
    if (m_expectMemory) QSKIP("no Secret Service in this run");
    run(CredentialStore::instance().write(QStringLiteral("persist"), QStringLiteral("v1")));
    QProcess lookup;
    lookup.start(QStringLiteral("secret-tool"),
                 {QStringLiteral("lookup"), QStringLiteral("server"), QCoreApplication::applicationName(),
                  QStringLiteral("user"), QStringLiteral("persist")});
    QVERIFY(lookup.waitForFinished(10000));
    const QByteArray out = lookup.readAllStandardOutput();
    run(CredentialStore::instance().remove(QStringLiteral("persist")));
    QCOMPARE(out.trimmed(), QByteArray("v1"));
  }
};

QTEST_GUILESS_MAIN(TstCredentialStore)
#include "tst_credential_store.moc"

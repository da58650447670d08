#include <QtTest>

#include <qt6keychain/keychain.h>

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

  // Writes the item with the keychain library itself, so this run's store has not seen its value and
  // its next reads go to the keyring (with no Secret Service, through the store: there is no keyring).
  void putBehindTheStore(const QString &key, const QString &value) {
    if (CredentialStore::instance().inMemory()) {
      run(CredentialStore::instance().write(key, value));
      return;
    }
    QKeychain::WritePasswordJob job(QCoreApplication::applicationName());
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(key);
    job.setTextData(value);
    QSignalSpy done(&job, &QKeychain::Job::finished);
    job.start();
    QVERIFY(done.wait(10000));
    QCOMPARE(job.error(), QKeychain::NoError);
  }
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

  // Reads of one item that overlap share one keyring read. Every reader gets the answer, whether it joined
  // at once, joined later, or began as the shared read ended (from the continuation of an earlier reader);
  // a write or removal begun while a read is under way decides what every later read sees, and the older
  // answer that read brings back is never kept for later reads.
  void overlappingReadsAndChanges_data() {
    QTest::addColumn<QString>("between");  // what begins between the first reads and the last one
    QTest::addColumn<QString>("expectedLast");
    QTest::newRow("nothing") << QString() << QStringLiteral("old");
    QTest::newRow("a write") << QStringLiteral("write") << QStringLiteral("new");
    QTest::newRow("a removal") << QStringLiteral("remove") << QString();
    QTest::newRow("a write, then a removal") << QStringLiteral("write,remove") << QString();
  }

  void overlappingReadsAndChanges() {
    QFETCH(QString, between);
    QFETCH(QString, expectedLast);
    CredentialStore &store = CredentialStore::instance();
    const QString key = QStringLiteral("overlap ") + QString::fromLatin1(QTest::currentDataTag());
    putBehindTheStore(key, QStringLiteral("old"));
    // A reader that, as soon as its answer comes, begins another read of the same item.
    QString chained;
    auto readTwice = [&store, &chained](QString item) -> QCoro::Task<QString> {
      const QString once = co_await store.read(item);
      chained = co_await store.read(item);
      co_return once;
    };
    // Several reads begun together (not awaited yet), the change, then one more read.
    QCoro::Task<QString> first = readTwice(key);
    QCoro::Task<QString> second = store.read(key);
    QCoro::Task<bool> third = store.contains(key);
    std::vector<QCoro::Task<void>> changes;
    for (const QString &change : between.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      if (change == QLatin1String("write")) changes.push_back(store.write(key, QStringLiteral("new")));
      if (change == QLatin1String("remove")) changes.push_back(store.remove(key));
    }
    QCoro::Task<QString> last = store.read(key);
    const QString a = run(std::move(first));
    const QString b = run(std::move(second));
    const bool c = run(std::move(third));
    for (auto &change : changes) run(std::move(change));
    QCOMPARE(run(std::move(last)), expectedLast);
    // The reads begun before the change saw the old value (they were asked first).
    QCOMPARE(a, QStringLiteral("old"));
    QCOMPARE(b, QStringLiteral("old"));
    QVERIFY(c);
    QVERIFY2(chained == QLatin1String("old") || chained == expectedLast, qPrintable(chained));
    // Once everything has ended, fresh reads see the latest value.
    QCOMPARE(run(store.read(key)), expectedLast);
    QCOMPARE(run(store.contains(key)), !between.endsWith(QLatin1String("remove")));
    run(store.remove(key));
    QVERIFY(!run(store.contains(key)));
  }

  // Many readers at once, as at start-up when every request reads the session token: none is left waiting.
  void manyReadersAllAnswered() {
    CredentialStore &store = CredentialStore::instance();
    const QString key = QStringLiteral("many");
    putBehindTheStore(key, QStringLiteral("v"));
    std::vector<QCoro::Task<QString>> reads;
    for (int i = 0; i < 16; ++i) reads.push_back(store.read(key));
    for (auto &read : reads) QCOMPARE(run(std::move(read)), QStringLiteral("v"));
    run(store.remove(key));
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

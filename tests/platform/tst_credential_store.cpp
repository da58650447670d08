#include <qt6keychain/keychain.h>

#include <QtTest>
#include <vector>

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

  // Writes or removes the item with the keychain library itself, as another program would: the store must
  // see it on its next read (with no Secret Service there is no keyring behind the store: through the store).
  void changeBehindTheStore(const QString &key, const std::optional<QString> &value) {
    if (CredentialStore::instance().inMemory()) {
      if (value) run(CredentialStore::instance().write(key, *value));
      else run(CredentialStore::instance().remove(key));
      return;
    }
    std::unique_ptr<QKeychain::Job> job;
    if (value) {
      auto write = std::make_unique<QKeychain::WritePasswordJob>(QCoreApplication::applicationName());
      write->setTextData(*value);
      job = std::move(write);
    } else {
      job = std::make_unique<QKeychain::DeletePasswordJob>(QCoreApplication::applicationName());
    }
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    QSignalSpy done(job.get(), &QKeychain::Job::finished);
    job->start();
    QVERIFY(done.wait(10000));
    QVERIFY(job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound);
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

  // Reads of one item that overlap share one keyring read. Every reader gets the answer, whether it asked at
  // once, later, or just as the shared read ended (from the continuation of an earlier reader); a write or
  // removal begun while a read is under way decides what every read asked after it sees.
  void overlappingReadsAndChanges_data() {
    QTest::addColumn<QString>("between");  // what begins between the first reads and the last one
    QTest::addColumn<QString>("expectedLast");
    QTest::newRow("nothing") << QString() << QStringLiteral("old");
    QTest::newRow("a write") << QStringLiteral("write") << QStringLiteral("new");
    QTest::newRow("a removal") << QStringLiteral("remove") << QString();
    QTest::newRow("a write, then a removal") << QStringLiteral("write,remove") << QString();
    QTest::newRow("a removal, then a write") << QStringLiteral("remove,write") << QStringLiteral("new");
  }

  void overlappingReadsAndChanges() {
    QFETCH(QString, between);
    QFETCH(QString, expectedLast);
    CredentialStore &store = CredentialStore::instance();
    const QString key = QStringLiteral("overlap ") + QString::fromLatin1(QTest::currentDataTag());
    changeBehindTheStore(key, QStringLiteral("old"));
    // A reader that, as soon as its answer comes, reads again: that read must not be left waiting on the
    // read that has just ended.
    QString chained;
    auto readTwice = [&store, &chained](QString item) -> QCoro::Task<QString> {
      const QString once = co_await store.read(item);
      chained = co_await store.read(item);
      co_return once;
    };
    QCoro::Task<QString> first = readTwice(key);
    QCoro::Task<QString> second = store.read(key);
    QCoro::Task<bool> third = store.contains(key);
    std::vector<QCoro::Task<void>> changes;
    for (const QString &change : between.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      if (change == QLatin1String("write")) changes.push_back(store.write(key, QStringLiteral("new")));
      if (change == QLatin1String("remove")) changes.push_back(store.remove(key));
    }
    QCoro::Task<QString> last = store.read(key);
    QCoro::Task<bool> lastContains = store.contains(key);
    const QString a = run(std::move(first));
    const QString b = run(std::move(second));
    const bool c = run(std::move(third));
    for (auto &change : changes) run(std::move(change));
    QCOMPARE(run(std::move(last)), expectedLast);
    QCOMPARE(run(std::move(lastContains)), !expectedLast.isEmpty());
    // The reads asked before the change see the old value (the keyring answers in the order asked).
    QCOMPARE(a, QStringLiteral("old"));
    QCOMPARE(b, QStringLiteral("old"));
    QVERIFY(c);
    QVERIFY2(chained == QLatin1String("old") || chained == expectedLast, qPrintable(chained));
    QCOMPARE(run(store.read(key)), expectedLast);
    run(store.remove(key));
    QVERIFY(!run(store.contains(key)));
  }

  // Nothing read is kept once the read has ended: a value stored or removed by another program applies to
  // the very next read, as the session token must for the next request.
  void everyReadAfterTheLastEndedAsksTheKeyring_data() {
    QTest::addColumn<QStringList>("steps");  // the values put behind the store in turn ("-": removed)
    QTest::newRow("stored, replaced") << QStringList{QStringLiteral("t1"), QStringLiteral("t2")};
    QTest::newRow("stored, removed, stored") << QStringList{QStringLiteral("t1"), QStringLiteral("-"),
                                                            QStringLiteral("t3")};
    QTest::newRow("absent, stored") << QStringList{QStringLiteral("-"), QStringLiteral("t4")};
  }

  void everyReadAfterTheLastEndedAsksTheKeyring() {
    QFETCH(QStringList, steps);
    CredentialStore &store = CredentialStore::instance();
    const QString key = QStringLiteral("fresh ") + QString::fromLatin1(QTest::currentDataTag());
    for (const QString &step : steps) {
      const std::optional<QString> value =
          step == QLatin1String("-") ? std::nullopt : std::optional<QString>(step);
      changeBehindTheStore(key, value);
      // Two overlapping reads and one after them: all see the change.
      QCoro::Task<QString> one = store.read(key);
      QCoro::Task<bool> two = store.contains(key);
      QCOMPARE(run(std::move(one)), value.value_or(QString()));
      QCOMPARE(run(std::move(two)), value.has_value());
      QCOMPARE(run(store.read(key)), value.value_or(QString()));
    }
    run(store.remove(key));
  }

  // Many readers at once, as at start-up when every request reads the session token: none is left waiting,
  // and a removal asked among them is seen by every reader asked after it.
  void manyReadersAllAnswered() {
    CredentialStore &store = CredentialStore::instance();
    const QString key = QStringLiteral("many");
    changeBehindTheStore(key, QStringLiteral("v"));
    std::vector<QCoro::Task<QString>> before;
    for (int i = 0; i < 16; ++i) before.push_back(store.read(key));
    QCoro::Task<void> removal = store.remove(key);
    std::vector<QCoro::Task<QString>> after;
    for (int i = 0; i < 16; ++i) after.push_back(store.read(key));
    for (auto &read : before) QCOMPARE(run(std::move(read)), QStringLiteral("v"));
    run(std::move(removal));
    for (auto &read : after) QCOMPARE(run(std::move(read)), QString());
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

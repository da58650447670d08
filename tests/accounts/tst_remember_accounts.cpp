#include <QtTest>

#include "platform/preferences.h"
#include "store/remember_accounts.h"

namespace {
QVariantMap user(const QString &id, const QString &email) {
  return {{"digitalId", id}, {"email", email}, {"vipType", 0}, {"password", "never-saved"}};
}
QStringList accs(const RememberAccounts::Entries &entries) {
  QStringList out;
  for (const auto &e : entries) out << e.value("acc").toString();
  return out;
}
}  // namespace

// The saved-accounts list: reading what is stored, and how sign-in, untick and switch reorder it.
class TstRememberAccounts : public QObject {
  Q_OBJECT
 private slots:
  void init() { Preferences::instance().remove(RememberAccounts::kKey); }

  void readsAbsentAsEmpty() {
    const auto r = RememberAccounts::read();
    QVERIFY(r.error.isEmpty());
    QVERIFY(r.entries.isEmpty());
  }

  void unreadableText_data() {
    QTest::addColumn<QString>("stored");
    QTest::newRow("broken JSON") << "[{";
    QTest::newRow("an object") << "{\"acc\":\"1\"}";
    QTest::newRow("numbers") << "[1,2]";
    QTest::newRow("mixed") << "[{\"acc\":\"1\"},\"x\"]";
  }
  void unreadableText() {
    QFETCH(QString, stored);
    Preferences::instance().setString(RememberAccounts::kKey, stored);
    const auto r = RememberAccounts::read();
    QVERIFY(!r.error.isEmpty());
    QVERIFY(r.entries.isEmpty());
  }

  void writesWithoutPasswords() {
    RememberAccounts::write({RememberAccounts::entryFor("a@b.cn", user("10001", "a@b.cn"))});
    const QString stored = Preferences::instance().getString(RememberAccounts::kKey);
    QVERIFY(!stored.contains("password"));
    QVERIFY(!stored.contains("never-saved"));
    const auto r = RememberAccounts::read();
    QCOMPARE(r.entries.size(), 1);
    QCOMPARE(r.entries[0].value("acc").toString(), "a@b.cn");
    QCOMPARE(r.entries[0].value("digitalId").toString(), "10001");
  }

  // A new account goes to the end; signing in again with the other form of a saved account moves it to the
  // front under the form typed now.
  void signInOrder() {
    RememberAccounts::Entries list;
    list = RememberAccounts::afterSignIn(list, "10001", user("10001", "one@x.cn"));
    list = RememberAccounts::afterSignIn(list, "two@x.cn", user("10002", "two@x.cn"));
    list = RememberAccounts::afterSignIn(list, "10003", user("10003", "three@x.cn"));
    QCOMPARE(accs(list), (QStringList{"10001", "two@x.cn", "10003"}));
    list = RememberAccounts::afterSignIn(list, "three@x.cn", user("10003", "three@x.cn"));
    QCOMPARE(accs(list), (QStringList{"three@x.cn", "10001", "two@x.cn"}));
    list = RememberAccounts::afterSignIn(list, "10002", user("10002", "two@x.cn"));
    QCOMPARE(accs(list), (QStringList{"10002", "three@x.cn", "10001"}));
    QCOMPARE(list[0].value("digitalId").toString(), "10002");
  }

  // The entry takes the record as it is now (a changed e-mail replaces the old one).
  void signInRefreshesTheRecord() {
    RememberAccounts::Entries list{RememberAccounts::entryFor("10001", user("10001", "old@x.cn"))};
    list = RememberAccounts::afterSignIn(list, "10001", user("10001", "new@x.cn"));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].value("email").toString(), "new@x.cn");
  }

  // Unticking removes only entries saved under exactly the typed text; a password item goes only with the
  // last entry of its account.
  void forgetRemovesOnlyTheTypedForm() {
    RememberAccounts::Entries list{RememberAccounts::entryFor("10001", user("10001", "one@x.cn")),
                                   RememberAccounts::entryFor("two@x.cn", user("10002", "two@x.cn"))};
    QStringList orphaned = RememberAccounts::forget(list, "one@x.cn");
    QCOMPARE(accs(list), (QStringList{"10001", "two@x.cn"}));
    QVERIFY(orphaned.isEmpty());

    orphaned = RememberAccounts::forget(list, "two@x.cn");
    QCOMPARE(accs(list), (QStringList{"10001"}));
    QCOMPARE(orphaned, (QStringList{"10002"}));

    // Two entries of one account under both forms: dropping one keeps the shared password item.
    list << RememberAccounts::entryFor("one@x.cn", user("10001", "one@x.cn"));
    orphaned = RememberAccounts::forget(list, "10001");
    QCOMPARE(accs(list), (QStringList{"one@x.cn"}));
    QVERIFY(orphaned.isEmpty());
  }

  void switchMovesToFrontUnderDigitalId() {
    RememberAccounts::Entries list{RememberAccounts::entryFor("one@x.cn", user("10001", "one@x.cn")),
                                   RememberAccounts::entryFor("two@x.cn", user("10002", "two@x.cn"))};
    list = RememberAccounts::afterSwitch(list, "10002", user("10002", "two@x.cn"));
    QCOMPARE(accs(list), (QStringList{"10002", "one@x.cn"}));
    // A record without a digital ID is not saved again.
    list = RememberAccounts::afterSwitch(list, "10001", user("", ""));
    QCOMPARE(accs(list), (QStringList{"10002"}));
  }

  void passwordItemsByDigitalId() {
    QHash<QString, QString> items;
    const RememberAccounts::Vault original = RememberAccounts::vault();
    auto restore = qScopeGuard([&] { RememberAccounts::setVault(original); });
    RememberAccounts::setVault({
        [&](QString key) -> QCoro::Task<QString> { co_return items.value(key); },
        [&](QString key, QString value) -> QCoro::Task<void> {
          items.insert(key, value);
          co_return;
        },
        [&](QString key) -> QCoro::Task<void> {
          items.remove(key);
          co_return;
        },
    });
    QCoro::waitFor(RememberAccounts::setPassword("10001", "secret12"));
    QCOMPARE(QCoro::waitFor(RememberAccounts::password("10001")), "secret12");
    QCOMPARE(QCoro::waitFor(RememberAccounts::password("10002")), "");
    // Without a digital ID there is no item to write.
    QCoro::waitFor(RememberAccounts::setPassword("", "x"));
    QCOMPARE(items.size(), 1);
    QCoro::waitFor(RememberAccounts::removePassword("10001"));
    QVERIFY(items.isEmpty());
  }
};

QTEST_GUILESS_MAIN(TstRememberAccounts)
#include "tst_remember_accounts.moc"

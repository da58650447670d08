/*
 * Checks how API endpoints are listed: with nothing stored the built-in list alone, otherwise the
 * stored addresses, without duplicates or built-in entries, ahead of the built-in ones. init
 * clears the stored list before each test so no row sees another's save.
 */
#include <QtTest>

#include "envs/envs.h"
#include "platform/preferences.h"

class TstEnvs : public QObject {
  Q_OBJECT
 private slots:
  void init() { Preferences::instance().remove(QStringLiteral("api_list")); }

  void builtInList() {
    const QStringList builtIn = Envs::apiEndpoint();
    QCOMPARE(builtIn.size(), 5);
    QCOMPARE(Envs::apiEndpointList(), builtIn);
    QCOMPARE(Envs::platform(), QStringLiteral("3"));
    QVERIFY(Envs::isPC());
  }

  void mergedList_data() {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("expectedHead");
    const QStringList b = Envs::apiEndpoint();
    QTest::newRow("empty stored list") << QStringList{} << QStringList{};
    QTest::newRow("stored address before built-in") << QStringList{QStringLiteral("https://b.example"), b[0]}
                                                    << QStringList{QStringLiteral("https://b.example")};
    QTest::newRow("duplicates in stored list")
        << QStringList{QStringLiteral("https://x"), QStringLiteral("https://x"), QStringLiteral("https://y")}
        << QStringList{QStringLiteral("https://x"), QStringLiteral("https://y")};
  }

  void mergedList() {
    QFETCH(QStringList, stored);
    QFETCH(QStringList, expectedHead);
    Envs::saveApiList(stored);
    // The stored preference keeps the list as given, duplicates included; only the merged list
    // drops them.
    QCOMPARE(Preferences::instance().getStringList(QStringLiteral("api_list")), stored);
    // For example, stored {x, x, y} yields {x, y} followed by the five built-in addresses.
    QCOMPARE(Envs::apiEndpointList(), expectedHead + Envs::apiEndpoint());
  }
};

QTEST_GUILESS_MAIN(TstEnvs)
#include "tst_envs.moc"

/*
 * Tests that LocaleProvider decides the language once, from the system locale, on a first start,
 * and from the stored "lang" preference on every later start. They also check that setLocale
 * switches and stores the language only when it really changes. Each case is judged by three
 * things: the provider's own getters, the stored preference, and the changed signal. The text
 * UiHelpers::showTextCycle returns is checked too, so the choice is seen to reach the interface.
 */
#include <QSignalSpy>
#include <QtTest>

#include "platform/preferences.h"
#include "store/locale_provider.h"
#include "ui/components/ui_helpers.h"

class TstLocaleProvider : public QObject {
  Q_OBJECT
 private slots:
  // Each test begins with no stored "lang", so loadLocale takes the first-start path unless the
  // test stores a code itself.
  void init() { Preferences::instance().remove(QStringLiteral("lang")); }

  void firstStart_data() {
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("chinese");
    // In these rows only the English system locales get "en-US"; fr_FR falls to "zh" just as zh_CN
    // does.
    QTest::newRow("fr_FR has no en: Chinese") << "fr_FR"
                                              << "zh" << true;
    QTest::newRow("en_GB") << "en_GB"
                           << "en-US" << false;
    QTest::newRow("zh_CN") << "zh_CN"
                           << "zh" << true;
    QTest::newRow("en_US") << "en_US"
                           << "en-US" << false;
  }

  void firstStart() {
    QFETCH(QString, system);
    QFETCH(QString, lang);
    QFETCH(bool, chinese);
    LocaleProvider provider{QLocale(system)};
    QSignalSpy changed(&provider, &LocaleProvider::changed);
    provider.loadLocale();
    QCOMPARE(provider.locale(), lang);
    QCOMPARE(provider.languageZh(), chinese);
    QCOMPARE(Preferences::instance().getString("lang"), lang);
    QCOMPARE(changed.count(), 0);  // the first decision is not announced
    // The cycle label shows the chosen language reaches the text helpers, not just the provider's
    // getters.
    QCOMPARE(UiHelpers::showTextCycle("week"), chinese ? QStringLiteral("周卡") : QStringLiteral("Weekly"));
  }

  // Later starts use the stored choice only, whatever the system says; a code that is neither "zh" nor
  // "en-US" is kept and shows English.
  void storedChoiceWins_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("system");
    QTest::addColumn<bool>("chinese");
    QTest::newRow("zh on an English system") << "zh"
                                             << "en_US" << true;
    QTest::newRow("en-US on a Chinese system") << "en-US"
                                               << "zh_CN" << false;
    QTest::newRow("unknown code") << "de"
                                  << "zh_CN" << false;
  }

  void storedChoiceWins() {
    QFETCH(QString, stored);
    QFETCH(QString, system);
    QFETCH(bool, chinese);
    // Stored before the provider is built, so loadLocale finds an earlier choice and ignores the
    // system locale.
    Preferences::instance().setString("lang", stored);
    LocaleProvider provider{QLocale(system)};
    QSignalSpy changed(&provider, &LocaleProvider::changed);
    provider.loadLocale();
    QCOMPARE(provider.locale(), stored);
    QCOMPARE(provider.languageZh(), chinese);
    // Unlike the first start, loading a stored choice emits changed exactly once.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(Preferences::instance().getString("lang"), stored);
    QCOMPARE(UiHelpers::showTextCycle("year"), chinese ? QStringLiteral("年卡") : QStringLiteral("Annually"));
  }

  void setLocaleSwitchesAndStores() {
    LocaleProvider provider{QLocale("zh_CN")};
    provider.loadLocale();
    // The spy is attached after loadLocale so that only the signals from setLocale are counted.
    QSignalSpy changed(&provider, &LocaleProvider::changed);

    // The key is removed so the next step can show that a setLocale to the current language writes
    // nothing.
    Preferences::instance().remove("lang");
    provider.setLocale("zh");  // the current language: no notification, no write
    QCOMPARE(changed.count(), 0);
    QVERIFY(!Preferences::instance().contains("lang"));

    provider.setLocale("en-US");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(Preferences::instance().getString("lang"), QStringLiteral("en-US"));
    QCOMPARE(UiHelpers::showTextCycle("month"), QStringLiteral("Monthly"));

    provider.setLocale("zh");
    QCOMPARE(changed.count(), 2);
    QCOMPARE(Preferences::instance().getString("lang"), QStringLiteral("zh"));
    QCOMPARE(UiHelpers::showTextCycle("month"), QStringLiteral("月卡"));
  }
};

QTEST_MAIN(TstLocaleProvider)
#include "tst_locale_provider.moc"

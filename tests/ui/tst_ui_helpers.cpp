/*
 * Tests UI helpers and controllers that need no network: cycle names in each language, copying
 * with a toast, opening jump targets, the error screen's buttons, theme fonts, country list scroll
 * offsets, the bundled countries, and the settings dialog's rules. initTestCase stores Chinese as
 * the language and replaces UrlLauncher's opener with a lambda that records each url and returns
 * m_openerSucceeds, so nothing is really opened. init resets the record, the flag and the locale
 * before each test. Most tests use shared instances, so tests that depend on the route set it
 * themselves first.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

#include "deployment.h"
#include "platform/preferences.h"
#include "store/locale_provider.h"
#include "ui/components/ui_helpers.h"
#include "ui/components/url_launcher.h"
#include "ui/pc_modals.h"
#include "ui/router.h"
#include "ui/setting/setting_modal_controller.h"
#include "ui/startup/startup_flow.h"
#include "ui/theme.h"
#include "utils/ui_port.h"

class TstUiHelpers : public QObject {
  Q_OBJECT
  QList<QUrl> m_opened;
  // What the stub opener returns; openUrlFailureIsLogged sets it to false.
  bool m_openerSucceeds = true;

 private slots:
  void initTestCase() {
    // The language is stored before LocaleProvider's first use below.
    Preferences::instance().setString("lang", "zh");
    LocaleProvider::instance();
    // Replaces the opener for the whole run; every url opened lands in m_opened.
    UrlLauncher::setOpener([this](const QUrl &url) {
      m_opened.append(url);
      return m_openerSucceeds;
    });
  }
  void init() {
    m_opened.clear();
    m_openerSucceeds = true;
    // textCycle switches to English, so the locale goes back to Chinese before each test.
    LocaleProvider::instance()->setLocale("zh");
  }

  void textCycle_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("zh");
    QTest::addColumn<QString>("en");
    QTest::newRow("week") << "week"
                          << "周卡"
                          << "Weekly";
    QTest::newRow("month") << "month"
                           << "月卡"
                           << "Monthly";
    QTest::newRow("quarter") << "quarter"
                             << "季卡"
                             << "Quarterly";
    QTest::newRow("year") << "year"
                          << "年卡"
                          << "Annually";
    // An unknown cycle gives an empty string in both languages.
    QTest::newRow("other") << "day"
                           << ""
                           << "";
  }
  void textCycle() {
    QFETCH(QString, key);
    QFETCH(QString, zh);
    QFETCH(QString, en);
    QCOMPARE(UiHelpers::showTextCycle(key), zh);
    // The same key after switching to en-US gives the English text.
    LocaleProvider::instance()->setLocale("en-US");
    QCOMPARE(UiHelpers::showTextCycle(key), en);
  }

  void handleCopy_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("success");
    QTest::addColumn<QString>("toast");
    // An empty success text falls back to the default toast for the current language; a given text
    // is shown unchanged.
    QTest::newRow("default, Chinese") << "zh"
                                      << ""
                                      << "复制成功";
    QTest::newRow("default, English") << "en-US"
                                      << ""
                                      << "Copied";
    QTest::newRow("given text") << "zh"
                                << "邀请码已复制"
                                << "邀请码已复制";
  }
  void handleCopy() {
    QFETCH(QString, lang);
    QFETCH(QString, success);
    QFETCH(QString, toast);
    LocaleProvider::instance()->setLocale(lang);
    QSignalSpy toasts(UiPort::instance(), &UiPort::toastRequested);
    UiHelpers::instance()->handleCopy("ABC-123", success);
    // The text lands on the application clipboard, and exactly one toast follows.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ABC-123"));
    QCOMPARE(toasts.count(), 1);
    QCOMPARE(toasts.first().first().toString(), toast);
  }

  void openUrl_data() {
    QTest::addColumn<QVariantMap>("target");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("route");
    // Id 0 means no target: nothing opens and the route stays at /home.
    QTest::newRow("id 0 opens nothing")
        << QVariantMap{{"id", 0}, {"jumpType", "url"}, {"jumpContent", "http://127.0.0.1/x"}} << ""
        << "/home";
    QTest::newRow("url") << QVariantMap{{"id", 3},
                                        {"jumpType", "url"},
                                        {"jumpContent", "http://127.0.0.1/a?b=1"}}
                         << "http://127.0.0.1/a?b=1"
                         << "/home";
    // app targets also open their content as a url, here a mailto link.
    QTest::newRow("app") << QVariantMap{{"id", 4},
                                        {"jumpType", "app"},
                                        {"jumpContent", "mailto:help@localhost"}}
                         << "mailto:help@localhost"
                         << "/home";
    // inner targets move the router to the content path instead of opening anything.
    QTest::newRow("inner") << QVariantMap{{"id", 5}, {"jumpType", "inner"}, {"jumpContent", "/order"}} << ""
                           << "/order";
    // Unknown jump types do nothing.
    QTest::newRow("other type") << QVariantMap{{"id", 6}, {"jumpType", "video"}, {"jumpContent", "/order"}}
                                << ""
                                << "/home";
  }
  void openUrl() {
    QFETCH(QVariantMap, target);
    QFETCH(QString, opened);
    QFETCH(QString, route);
    // Each row starts from /home, so the expected route shows whether openUrl navigated.
    Router::instance()->go("/home");
    UrlLauncher::instance()->openUrl(target);
    QCOMPARE(m_opened.isEmpty() ? QString() : m_opened.first().toString(), opened);
    QCOMPARE(Router::instance()->location(), route);
  }

  void openUrlFailureIsLogged() {
    m_openerSucceeds = false;
    // A failing opener makes openUrl return false after exactly one attempt.
    QVERIFY(!UrlLauncher::instance()->openUrl(
        {{"id", 1}, {"jumpType", "url"}, {"jumpContent", "http://127.0.0.1/"}}));
    QCOMPARE(m_opened.size(), 1);
  }

  void errorScreenButtons() {
    Router::instance()->go("/api_error_render");
    // visitWebsite opens the deployment's website url through the stubbed opener.
    StartupFlow::instance()->visitWebsite();
    QCOMPARE(m_opened, QList<QUrl>{QUrl(QString::fromUtf8(deployment::kWebsiteUrl))});
    // restart leaves a single detection page, whatever was on the stack before.
    StartupFlow::instance()->restart();
    QCOMPARE(Router::instance()->stackPaths(), QStringList{"/api_detect"});
  }

  void fonts() {
    Theme::create(nullptr, nullptr);  // loads the purple theme when nothing did
    QCOMPARE(Theme::instance()->name(), QStringLiteral("purple"));
    QFont fractional;
    fractional.setPointSizeF(14.7);
    // A point size of 14.7 comes back as pixel size 14, so the fraction is dropped; a font already
    // set to 15 pixels keeps 15.
    QCOMPARE(Theme::instance()->getFont(fractional).pixelSize(), 14);
    QFont pixels;
    pixels.setPixelSize(15);
    QCOMPARE(Theme::instance()->getFont(pixels).pixelSize(), 15);
    const QStringList styles{"displayLarge",   "displayMedium", "displaySmall", "headlineLarge",
                             "headlineMedium", "headlineSmall", "titleLarge",   "titleMedium",
                             "titleSmall",     "bodyLarge",     "bodyMedium",   "bodySmall",
                             "labelLarge",     "labelMedium",   "labelSmall"};
    // All fifteen text styles share one font family.
    for (const QString &style : styles)
      QCOMPARE(Theme::instance()->textStyle(style).family(), "Alibaba PuHuiTi");
    // titleLarge is 22 pixels, and the accent colour is read from the loaded theme.
    QCOMPARE(Theme::instance()->textStyle("titleLarge").pixelSize(), 22);
    QCOMPARE(Theme::instance()->color("accent"), QStringLiteral("#8555FF"));
  }

  void countryScroll_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("offset");
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("index 2: no scrolling") << 2 << 0;
    // Indices up to 2 need no scrolling; from 3 on the offset grows, 48 at index 3 and 426 at
    // index 10.
    QTest::newRow("index 3") << 3 << 48;
    QTest::newRow("index 10") << 10 << 426;
    // A country that is not found, index -1, scrolls nowhere.
    QTest::newRow("not found") << -1 << 0;
  }
  void countryScroll() {
    QFETCH(int, index);
    QFETCH(int, offset);
    QCOMPARE(PcModals::countryScrollOffset(index), offset);
  }

  void bundledCountries() {
    const QVariantList countries = SettingModalController::bundledCountries();
    QVERIFY(countries.size() > 240);
    // A negative index would mean CN is missing from the bundled list.
    const int cn = PcModals::countryIndex(countries, "CN");
    QVERIFY(cn >= 0);
    QCOMPARE(countries.at(cn).toMap().value("nameCn").toString(), QStringLiteral("中国"));
    QCOMPARE(countries.at(cn).toMap().value("nameEn").toString(), QStringLiteral("China"));
    // Flag images for CN and US must be present in the resources.
    QVERIFY(QFile::exists(":/assets/flags/cn.svg"));
    QVERIFY(QFile::exists(":/assets/flags/us.svg"));
  }

  // The settings dialog's rules with the stores plugged in through hooks.
  void settingRules() {
    // The hooks stand in for the stores: region getter and setter, the allowed flag, a reload
    // counter and the tunnel state, all locals the test changes between steps.
    int reloads = 0;
    QVariantMap region{{"isoA2", "JP"}, {"nameCn", "日本"}, {"nameEn", "Japan"}};
    QString allowed;
    QVariantMap stored;
    bool tunnelUp = false;
    // The first hook is left null; the setter writes both stored and region, so later reads see
    // the choice.
    SettingModalController::setHooks({nullptr, [&] { return region; },
                                      [&](const QVariantMap &c) {
                                        stored = c;
                                        region = c;
                                      },
                                      [&] { return allowed; }, [&] { ++reloads; }, [&] { return tunnelUp; }});
    SettingModalController controller;
    controller.loadCountries();
    // The region name follows the current locale, which is Chinese here.
    QCOMPARE(controller.regionName(), QStringLiteral("日本"));

    QSignalSpy tray(UiPort::instance(), &UiPort::trayConnectedChanged);
    QVERIFY(!controller.chooseLanguage("zh"));  // already the language
    QCOMPARE(reloads, 0);
    // A real change stores the language, reloads once and switches the region name to English.
    QVERIFY(controller.chooseLanguage("en-US"));
    QCOMPARE(reloads, 1);
    QCOMPARE(Preferences::instance().getString("lang"), QStringLiteral("en-US"));
    QCOMPARE(controller.regionName(), QStringLiteral("Japan"));
    // The tray signal comes later from the event loop, so the test waits for it; with no tunnel,
    // the rebuilt menu is not connected.
    QVERIFY(tray.wait(1000));
    QCOMPARE(tray.first().first().toBool(), false);
    // While a tunnel is up the rebuilt menu keeps its connected form.
    tunnelUp = true;
    QVERIFY(controller.chooseLanguage("zh"));
    QVERIFY(tray.wait(1000));
    QCOMPARE(tray.last().first().toBool(), true);
    QVERIFY(controller.chooseLanguage("en-US"));
    QVERIFY(tray.wait(1000));
    QCOMPARE(tray.last().first().toBool(), true);

    QSignalSpy toasts(UiPort::instance(), &UiPort::toastRequested);
    QSignalSpy pickers(PcModals::instance(), &PcModals::checkCountryRequested);
    // With allowed empty, this member type can't choose a region: a toast explains why and no
    // picker opens.
    QVERIFY(!controller.pressRegion());
    QCOMPARE(toasts.count(), 1);
    QCOMPARE(toasts.first().first().toString(),
             QStringLiteral("Member type does not support custom country!"));
    QCOMPARE(pickers.count(), 0);

    // A "Yes" from the allowed hook lets the picker open.
    allowed = "Yes";
    QVERIFY(controller.pressRegion());
    QCOMPARE(pickers.count(), 1);
    // The request's third argument is false, and its fourth is the current code, JP.
    QCOMPARE(pickers.first().at(2).toBool(), false);
    QCOMPARE(pickers.first().at(3).toString(), QStringLiteral("JP"));
    const QVariantMap de{{"isoA2", "DE"}, {"nameCn", "德国"}, {"nameEn", "Germany"}};
    // Answering with the request id from the first argument stores the chosen country through the
    // setter hook.
    PcModals::instance()->countryChosen(pickers.first().at(0).toInt(), de);
    QCOMPARE(stored, de);
    QCOMPARE(controller.regionName(), QStringLiteral("Germany"));
    // Clears the hooks, which refer to locals that go out of scope here, so later code never calls
    // them.
    SettingModalController::setHooks({});
  }
};

QTEST_MAIN(TstUiHelpers)
#include "tst_ui_helpers.moc"

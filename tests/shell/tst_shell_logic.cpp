#include <qcoro/qcorotimer.h>

#include <QtTest>

#include "fake_tray.h"
#include "store/node_provider.h"
#include "store/user_info_provider.h"
#include "ui/home/home_controller.h"
#include "ui/nodes/render_node_list_controller.h"
#include "ui/shell/announcement_poll.h"
#include "ui/shell/shell_controller.h"
#include "ui/shell/shell_services.h"
#include "ui/shell/shell_state.h"
#include "ui/shell/tray_manager.h"
#include "utils/ui_port.h"

// Each case starts from the real hooks replaced by recording fakes and a signed-out, disconnected state.
class TstShellLogic : public QObject {
  Q_OBJECT
  ShellServices m_saved;
  bool m_token = false;
  QList<int> m_connectCalls;
  QList<int> m_annoSums;
  int m_windowShown = 0;
  int m_exits = 0;
  int m_fastest = 0;
  bool m_confirm = false;
  int m_confirmAsked = 0;
  FakeTray::Log m_tray;

  void setState(bool signedIn, int vipType, bool connected, bool autoSelected = true) {
    ShellState::Snapshot s;
    s.signedIn = signedIn;
    s.vipType = vipType;
    s.connected = connected;
    s.autoSelected = autoSelected;
    ShellState::instance()->apply(s);
  }

 private slots:
  void initTestCase() { m_saved = ShellServices::instance(); }

  void init() {
    m_token = false;
    m_connectCalls.clear();
    m_annoSums.clear();
    m_windowShown = m_exits = m_fastest = m_confirmAsked = 0;
    m_confirm = false;
    m_tray = {};
    setState(false, 0, false);
    auto &s = ShellServices::instance();
    s = m_saved;
    s.isLogin = [this]() -> QCoro::Task<bool> { co_return m_token; };
    s.setAnnoSum = [this](int n) { m_annoSums << n; };
    s.showMainWindow = [this] { ++m_windowShown; };
    s.exitNow = [this] { ++m_exits; };
    s.checkFastestNode = [this] { ++m_fastest; };
    s.confirmNodeChange = [this]() -> QCoro::Task<bool> {
      ++m_confirmAsked;
      co_return m_confirm;
    };
    // The real operation tells the tray through the UI port once the tunnel is up or down.
    s.connectV = [this](int vipType) -> QCoro::Task<void> {
      m_connectCalls << vipType;
      QTimer t;
      t.setSingleShot(true);
      t.start(50);
      co_await t;
      const bool on = !ShellState::instance()->connected();
      auto snap = ShellState::instance()->snapshot();
      snap.connected = on;
      ShellState::instance()->apply(snap);
      UiPort::instance()->setTrayConnected(on);
    };
    TrayManager::instance()->setTray(std::make_unique<FakeTray>(&m_tray));
  }

  void cleanupTestCase() { ShellServices::instance() = m_saved; }

  void menuActions_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("token");
    QTest::addColumn<int>("action");
    using C = ShellController;
    QTest::newRow("home signed out navigates") << "/home" << false << int(C::Navigate);
    QTest::newRow("device signed out asks to sign in") << "/device" << false << int(C::OpenLogin);
    QTest::newRow("device signed in navigates") << "/device" << true << int(C::Navigate);
    QTest::newRow("account signed out asks to sign in") << "/account" << false << int(C::OpenLogin);
    QTest::newRow("account signed in opens the panel") << "/account" << true << int(C::OpenAccount);
    QTest::newRow("about us signed out opens the dialog") << "/community" << false << int(C::OpenAbout);
    QTest::newRow("settings signed out opens the dialog") << "/settings" << false << int(C::OpenSettings);
    QTest::newRow("online service signed out navigates") << "/help" << false << int(C::Navigate);
  }
  void menuActions() {
    QFETCH(QString, path);
    QFETCH(bool, token);
    QFETCH(int, action);
    m_token = token;
    QSignalSpy login(UiPort::instance(), &UiPort::loginRequested);
    QSignalSpy route(UiPort::instance(), &UiPort::routeRequested);
    QSignalSpy modal(ShellController::instance(), &ShellController::modalRequested);
    ShellController::instance()->menuItemClick(path);
    QCOMPARE(login.size(), action == ShellController::OpenLogin ? 1 : 0);
    QCOMPARE(route.size(), action == ShellController::Navigate ? 1 : 0);
    if (action == ShellController::Navigate) QCOMPARE(route[0][0].toString(), path);
    const QString expectedModal = action == ShellController::OpenAccount    ? "account"
                                  : action == ShellController::OpenSettings ? "setting"
                                  : action == ShellController::OpenAbout    ? "aboutUs"
                                                                            : "";
    QCOMPARE(modal.size(), expectedModal.isEmpty() ? 0 : 1);
    if (!expectedModal.isEmpty()) QCOMPARE(modal[0][0].toString(), expectedModal);
  }

  void menuTable() {
    const auto menu = ShellController::instance()->menuItems();
    QCOMPARE(menu.size(), 8);
    QStringList paths, loginOnly;
    for (const auto &m : menu) {
      paths << m.path;
      if (m.isLogin) loginOnly << m.path;
    }
    QCOMPARE(paths, (QStringList{"/home", "/device", "/share", "/order", "/account", "/help", "/community",
                                 "/settings"}));
    QCOMPARE(loginOnly, (QStringList{"/device", "/share", "/order", "/account"}));
    QCOMPARE(menu[4].toMap(), (QVariantMap{{"icon", "assets/svg_phone/menu_accout.svg"},
                                           {"isLogin", true},
                                           {"name", "myAccount"},
                                           {"path", "/account"}}));
    QCOMPARE(MenuItemType::fromMap({}).toMap(),
             (QVariantMap{{"icon", ""}, {"isLogin", false}, {"name", ""}, {"path", ""}}));
  }

  void menuFirstFrameAndAccountButton() {
    int resets = 0, logouts = 0;
    auto &s = ShellServices::instance();
    s.resetUser = [&]() -> QCoro::Task<void> {
      ++resets;
      co_return;
    };
    s.logoutUser = [&] { ++logouts; };
    QSignalSpy login(UiPort::instance(), &UiPort::loginRequested);
    QSignalSpy modal(ShellController::instance(), &ShellController::modalRequested);

    ShellController::instance()->menuStarted();
    ShellController::instance()->accountPressed();
    QCOMPARE(resets, 0);
    QCOMPARE(logouts, 1);
    QCOMPARE(login.size(), 1);

    m_token = true;
    ShellController::instance()->menuStarted();
    ShellController::instance()->accountPressed();
    QCOMPARE(resets, 1);
    QCOMPARE(logouts, 1);
    QCOMPARE(modal.size(), 1);
    QCOMPARE(modal[0][0].toString(), QStringLiteral("account"));
  }

  void announcementPoll() {
    AnnouncementPoll poll;
    std::optional<int> answer = 7;
    int delayMs = 0;
    ShellServices::instance().announcementCount = [&]() -> QCoro::Task<std::optional<int>> {
      if (delayMs) {
        QTimer t;
        t.setSingleShot(true);
        t.start(delayMs);
        co_await t;
      }
      co_return answer;
    };
    QCOMPARE(poll.intervalMs(), 15000);
    poll.start();
    QVERIFY(poll.running());

    QCoro::waitFor(poll.tick());
    QCOMPARE(m_annoSums, (QList<int>{7}));
    // A failed request keeps the previous count.
    answer = std::nullopt;
    QCoro::waitFor(poll.tick());
    QCOMPARE(m_annoSums, (QList<int>{7}));
    // An answer later than the limit is dropped as well.
    answer = 9;
    delayMs = 120;
    poll.setLimitMs(60);
    QCoro::waitFor(poll.tick());
    QCOMPARE(m_annoSums, (QList<int>{7}));
    poll.setLimitMs(AnnouncementPoll::kLimitMs);
    QCoro::waitFor(poll.tick());
    QCOMPARE(m_annoSums, (QList<int>{7, 9}));
  }

  void trayMenus() {
    setState(true, 2, false);
    TrayManager::instance()->initTrayManager(false);
    const QStringList off{"仪表盘", "连接", "-", "退出软件"};
    const QStringList on{"仪表盘", "断开连接", "-", "退出软件"};
    QCOMPARE(m_tray.menus.last(), off);
    QCOMPARE(m_tray.icons.last(), QStringLiteral(":/assets/icon/icon.png"));

    // "连接" runs the connect control with the level the user had when the menu was built.
    const auto connectEntry = m_tray.entries.last()[1];
    setState(true, 3, false);
    connectEntry.action();
    QTRY_COMPARE(m_tray.menus.last(), on);
    QCOMPARE(m_connectCalls, (QList<int>{2}));

    // "断开连接" disconnects, and the menu reads "连接" again.
    m_tray.entries.last()[1].action();
    QTRY_COMPARE(m_tray.menus.last(), off);
    QCOMPARE(m_connectCalls, (QList<int>{2, 3}));

    m_tray.entries.last()[0].action();
    QCOMPARE(m_windowShown, 1);
    m_tray.entries.last()[3].action();
    QCOMPARE(m_exits, 1);
  }

  void trayInEnglish() {
    QTranslator en;
    QVERIFY(en.load(QStringLiteral(":/i18n/app_en.qm")));
    QCoreApplication::installTranslator(&en);
    TrayManager::instance()->initTrayManager(true);
    QCOMPARE(m_tray.menus.last(), (QStringList{"Dashboard", "Disonnect", "-", "Exit"}));
    TrayManager::instance()->initTrayManager(false);
    QCOMPARE(m_tray.menus.last()[1], QStringLiteral("Connect"));
    QCoreApplication::removeTranslator(&en);
  }

  // The tray says what the home page says while a connection is recovered, through the node store's states
  // as the recovery sets them: a recovery that heals, a counter tick that changes nothing it shows, and a
  // recovery that gives up through the ordinary disconnect (no "断开连接" on the way to "连接").
  void trayFollowsRecovery_data() {
    QTest::addColumn<QString>("language");
    // The second item off, on and recovering; the tooltip's title, then its words for off and on.
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("zh") << QString() << QStringList{"连接",   "断开连接", "正在重新连接…", "Brevane加速器 · ",
                                                    "未连接", "已连接"};
    QTest::newRow("en") << QStringLiteral(":/i18n/app_en.qm")
                        << QStringList{"Connect",       "Disonnect",     "Reconnecting…",
                                       "brevaneVPN · ", "Not connected", "Connected"};
  }
  void trayFollowsRecovery() {
    QFETCH(QString, language);
    QFETCH(QStringList, texts);
    QTranslator translator;
    if (!language.isEmpty()) {
      QVERIFY(translator.load(language));
      QCoreApplication::installTranslator(&translator);
    }
    const QString off = texts[0], on = texts[1], recovering = texts[2], title = texts[3];
    NodeProvider *np = NodeProvider::instance();
    using S = NodeProvider::ConnectionState;
    struct Step {
      const char *what;
      std::function<void()> act;
      QString item;     // the menu's second entry afterwards
      QString toolTip;  // the tooltip afterwards
      bool rebuilt;     // whether the step set a new menu
    };
    const QList<Step> steps{
        {"connected", [] { UiPort::instance()->setTrayConnected(true); }, on, title + texts[5], true},
        {"a look fails", [np] { np->setConnectionState(S::Reconnecting); }, recovering, title + recovering,
         true},
        {"the state changes otherwise",
         [] {
           auto snap = ShellState::instance()->snapshot();
           snap.connectionDuration += 1;
           ShellState::instance()->apply(snap);
         },
         recovering, title + recovering, false},
        {"the node answers again", [np] { np->setConnectionState(S::Connected); }, on, title + texts[5],
         true},
        {"a second failed look", [np] { np->setConnectionState(S::Reconnecting); }, recovering,
         title + recovering, true},
        {"the recovery gives up: the disconnect runs", [np] { np->setConnectionState(S::Disconnecting); },
         recovering, title + recovering, false},
        {"the disconnect tells the tray", [] { UiPort::instance()->setTrayConnected(false); }, off,
         title + texts[4], true},
        {"the disconnect ends", [np] { np->setConnectionState(S::Disconnected); }, off, title + texts[4],
         false},
        {"a state without a tunnel never shows a recovery", [np] { np->setConnectionState(S::Reconnecting); },
         off, title + texts[4], false},
    };
    for (const Step &step : steps) {
      const qsizetype menus = m_tray.menus.size();
      step.act();
      QVERIFY2(!m_tray.menus.isEmpty(), step.what);
      QCOMPARE(m_tray.menus.size(), menus + (step.rebuilt ? 1 : 0));
      QCOMPARE(m_tray.menus.last().size(), 4);
      QVERIFY2(m_tray.menus.last()[1] == step.item, step.what);
      QVERIFY2(m_tray.toolTips.last() == step.toolTip, qPrintable(m_tray.toolTips.last()));
    }
    np->setConnectionState(S::Disconnected);

    // The recovering item disconnects, as the home page's control does then (the real operation's steps).
    ShellServices::instance().connectV = [this, np](int vipType) -> QCoro::Task<void> {
      m_connectCalls << vipType;
      np->setConnectionState(S::Disconnecting);
      co_await QCoro::sleepFor(std::chrono::milliseconds(20));
      UiPort::instance()->setTrayConnected(false);
      np->setConnectionState(S::Disconnected);
    };
    UiPort::instance()->setTrayConnected(true);
    np->setConnectionState(S::Reconnecting);
    QCOMPARE(m_tray.menus.last()[1], recovering);
    m_tray.entries.last()[1].action();
    QTRY_COMPARE(m_tray.menus.last()[1], off);
    QCOMPARE(m_connectCalls.size(), 1);
    QCoreApplication::removeTranslator(&translator);
  }

  // On this platform (code "3") the left button opens the menu and the right one does nothing.
  void trayMouse() {
    TrayManager::instance()->initTrayManager(false);
    QVERIFY(m_tray.press);
    m_tray.press(Qt::RightButton);
    QCOMPARE(m_tray.popUps, 0);
    QCOMPARE(m_windowShown, 0);
    m_tray.press(Qt::LeftButton);
    QCOMPARE(m_tray.popUps, 1);
    QCOMPARE(m_windowShown, 0);
  }

  void shellStartsTrayAndPollOnce() {
    ShellController::instance()->shellStarted();
    ShellController::instance()->shellStarted();
    QCOMPARE(m_tray.menus.size(), 1);
    QCOMPARE(m_tray.menus[0][1], QStringLiteral("连接"));
    QVERIFY(AnnouncementPoll::instance()->running());
  }

  // A second press while connecting does nothing; presses count again 300 ms after the attempt ended.
  void homeBusyRule() {
    setState(true, 2, false);
    HomeController home;
    QSignalSpy busy(&home, &HomeController::busyChanged);
    home.start();
    QVERIFY(home.busy());
    home.start();
    QCOMPARE(m_connectCalls, (QList<int>{2}));
    QTRY_VERIFY(ShellState::instance()->connected());
    QElapsedTimer ended;
    ended.start();
    // Still busy right after the attempt ended.
    QVERIFY(home.busy());
    home.start();
    QCOMPARE(m_connectCalls.size(), 1);
    QTRY_VERIFY(!home.busy());
    QVERIFY(ended.elapsed() >= HomeController::kReleaseMs - 60);
    home.start();
    QCOMPARE(m_connectCalls.size(), 2);
    QTRY_VERIFY(!home.busy());
    QVERIFY(!ShellState::instance()->connected());
  }

  // The connect control names the operation under way for as long as it runs (its 300 ms tail too), not
  // the state the tunnel has reached meanwhile; then what the next press does.
  void homeControlTextFollowsTheOperation_data() {
    QTest::addColumn<bool>("connectedBefore");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("connect") << false << QStringList{"点击连接", "正在连接…", "点击断开"};
    QTest::newRow("disconnect") << true << QStringList{"点击断开", "断开中…", "点击连接"};
  }
  void homeControlTextFollowsTheOperation() {
    QFETCH(bool, connectedBefore);
    QFETCH(QStringList, texts);
    setState(true, 2, connectedBefore);
    HomeController home;
    QStringList seen{home.controlText()};
    connect(&home, &HomeController::textsChanged, this, [&] {
      if (seen.last() != home.controlText()) seen << home.controlText();
    });
    home.start();
    QTRY_COMPARE(ShellState::instance()->connected(), !connectedBefore);
    QVERIFY(home.busy());
    QTRY_VERIFY(!home.busy());
    QCOMPARE(seen, texts);
  }

  // A connect or disconnect started elsewhere (tray, node list, server event) shows on the control too.
  void homeControlTextForAnOperationStartedElsewhere_data() {
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("disconnecting");
    QTest::addColumn<QString>("text");
    QTest::newRow("connecting") << false << false << "正在连接…";
    QTest::newRow("disconnecting") << true << true << "断开中…";
  }
  void homeControlTextForAnOperationStartedElsewhere() {
    QFETCH(bool, connected);
    QFETCH(bool, disconnecting);
    QFETCH(QString, text);
    HomeController home;
    ShellState::Snapshot s;
    s.signedIn = true;
    s.connected = connected;
    s.switching = true;
    s.disconnecting = disconnecting;
    ShellState::instance()->apply(s);
    QCOMPARE(home.controlText(), text);
  }

  // Elapsed time and rates while connected; zeros once the tunnel is down.
  void homeConnectionFigures() {
    HomeController home;
    ShellState::Snapshot s;
    s.signedIn = true;
    s.connected = true;
    s.connectionDuration = 3 * 3600 + 7 * 60 + 9;
    s.up = 1536;
    s.down = 5 * 1024 * 1024 + 512 * 1024;
    QSignalSpy texts(&home, &HomeController::textsChanged);
    ShellState::instance()->apply(s);
    QVERIFY(texts.size() >= 1);
    QCOMPARE(home.elapsed(), QStringLiteral("03:07:09"));
    QCOMPARE(home.upRate(), QStringLiteral("1.5 KB/s"));
    QCOMPARE(home.downRate(), QStringLiteral("5.5 MB/s"));
    QCOMPARE(HomeController::formatElapsed(100 * 3600 + 59), QStringLiteral("100:00:59"));
    s.connected = false;
    ShellState::instance()->apply(s);
    QCOMPARE(home.elapsed(), QStringLiteral("00:00:00"));
    QCOMPARE(home.upRate(), QStringLiteral("0.0 KB/s"));
  }

  void homeFastestRow_data() {
    QTest::addColumn<bool>("autoSelected");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("selected");
    QTest::newRow("automatic already selected: nothing") << true << true << true << 0 << 0;
    QTest::newRow("disconnected: selects at once") << false << false << false << 0 << 1;
    QTest::newRow("connected and confirmed") << false << true << true << 1 << 1;
    QTest::newRow("connected and cancelled") << false << true << false << 1 << 0;
  }
  void homeFastestRow() {
    QFETCH(bool, autoSelected);
    QFETCH(bool, connected);
    QFETCH(bool, confirm);
    QFETCH(int, asked);
    QFETCH(int, selected);
    setState(true, 1, connected, autoSelected);
    m_confirm = confirm;
    HomeController home;
    home.fastestRowPressed();
    QCOMPARE(m_confirmAsked, asked);
    QCOMPARE(m_fastest, selected);
  }

  // With the real operations: nobody signed in, so a press opens the sign-in dialog and nothing else
  // happens; the control takes presses again afterwards.
  void homePressSignedOutWithRealOperations() {
    auto &s = ShellServices::instance();
    s.isLogin = m_saved.isLogin;
    s.connectV = m_saved.connectV;
    ShellState::instance()->apply(ShellState::fromStores());
    QVERIFY(!ShellState::instance()->signedIn());
    QSignalSpy login(UiPort::instance(), &UiPort::loginRequested);
    QSignalSpy tray(UiPort::instance(), &UiPort::trayConnectedChanged);
    HomeController home;
    home.start();
    QTRY_COMPARE(login.size(), 1);
    QTRY_VERIFY(!home.busy());
    QCOMPARE(tray.size(), 0);
    QVERIFY(!NodeProvider::instance()->isOn());

    // The side menu's and the statistics card's checks ask the same session guard.
    QSignalSpy modal(ShellController::instance(), &ShellController::modalRequested);
    ShellController::instance()->accountPressed();
    QTRY_COMPARE(login.size(), 2);
    QCOMPARE(modal.size(), 0);
  }

  // The shell's state follows the session store: the announcement counters drive the badge.
  void stateFollowsTheStores() {
    auto *users = UserInfoProvider::instance();
    users->setNotifyNmber(4);
    QVERIFY(!ShellState::instance()->showBadge());
    users->setAnnoSum(6);
    QVERIFY(ShellState::instance()->showBadge());
    users->setNotifyNmber(6);
    QVERIFY(!ShellState::instance()->showBadge());
    QCOMPARE(ShellState::instance()->trafficList().size(), users->internetTrafficList().size());
  }

  // The stores notify on every poll answer; the shell passes on only what changes what it shows, so an idle
  // window re-evaluates nothing and draws no frame.
  void stateNotifiesOnlyChanges() {
    auto *users = UserInfoProvider::instance();
    auto *nodes = NodeProvider::instance();
    ShellState::instance()->apply(ShellState::fromStores());
    QSignalSpy changed(ShellState::instance(), &ShellState::changed);
    emit users->changed();
    emit nodes->changed();
    users->setAnnoSum(users->annoSum());
    QCOMPARE(changed.size(), 0);
    users->setAnnoSum(users->annoSum() + 1);
    QCOMPARE(changed.size(), 1);
    QVERIFY(ShellState::instance()->showBadge());
    emit users->changed();
    QCOMPARE(changed.size(), 1);
    users->setNotifyNmber(users->annoSum());
    QCOMPARE(changed.size(), 2);
    QVERIFY(!ShellState::instance()->showBadge());
  }

  // While connected the engine's reading arrives every second. It reaches the connection's figures and
  // nothing else: the shell's other bindings, the node list's bindings (the revision) and the traffic list
  // stay untouched; the store's other changes still reach them.
  void storeChangesReachOnlyWhatShowsThem() {
    auto *nodes = NodeProvider::instance();
    nodes->resetForTests();
    ShellState *state = ShellState::instance();
    state->apply(ShellState::fromStores());
    HomeController home;
    RenderNodeListController list;
    QSignalSpy shellChanged(state, &ShellState::changed), shellReading(state, &ShellState::readingChanged);
    QSignalSpy texts(&home, &HomeController::textsChanged), figures(&home, &HomeController::figuresChanged);
    QSignalSpy revision(&list, &RenderNodeListController::revisionChanged);
    QSignalSpy countries(&list, &RenderNodeListController::countriesChanged);
    QSignalSpy loading(&list, &RenderNodeListController::loadingChanged);
    CheckNodeType favourite;
    favourite.id = 4242;
    using S = NodeProvider::ConnectionState;
    struct Step {
      const char *what;
      std::function<void()> act;
      // Signals each step emits: shell changed, shell reading, home texts, home figures, list revision,
      // list countries, list loading.
      QList<int> counts;
    };
    const QList<Step> steps{
        {"a traffic reading", [nodes] { nodes->takeReading(1024, 2048); }, {0, 1, 0, 1, 0, 0, 0}},
        {"the same reading again", [nodes] { nodes->takeReading(1024, 2048); }, {0, 0, 0, 0, 0, 0, 0}},
        {"a new reading", [nodes] { nodes->takeReading(0, 4096); }, {0, 1, 0, 1, 0, 0, 0}},
        {"a favourite added", [nodes, favourite] { nodes->setCollectNodeList(favourite, "add"); },
         {0, 0, 0, 0, 1, 0, 0}},
        {"the connection state", [nodes] { nodes->setConnectionState(S::Connecting); }, {1, 0, 1, 1, 1, 0, 0}},
        {"a store notification that changes nothing", [nodes] { emit nodes->changed(); }, {0, 0, 0, 0, 1, 0, 0}},
        {"the state ends", [nodes] { nodes->setConnectionState(S::Disconnected); }, {1, 0, 1, 1, 1, 0, 0}},
        {"a favourite removed", [nodes, favourite] { nodes->setCollectNodeList(favourite, "remove"); },
         {0, 0, 0, 0, 1, 0, 0}},
    };
    const QList<QSignalSpy *> spies{&shellChanged, &shellReading, &texts, &figures, &revision, &countries, &loading};
    for (const Step &step : steps) {
      for (QSignalSpy *spy : spies) spy->clear();
      step.act();
      QList<int> counts;
      for (QSignalSpy *spy : spies) counts << int(spy->size());
      if (counts != step.counts) {
        QStringList got;
        for (int n : counts) got << QString::number(n);
        QFAIL(qPrintable(QStringLiteral("%1: got %2").arg(step.what, got.join(QLatin1Char(' ')))));
      }
    }
    // The figures show the last reading; the shell's traffic list was not rebuilt for it.
    QCOMPARE(state->snapshot().down, 4096);
    nodes->resetForTests();
    state->apply(ShellState::fromStores());
  }

  void updatePromptOncePerRun() {
    HomeController::resetFirstDisplay();
    ShellServices::instance().newestVersionId = [] { return 20; };
    HomeController home;
    // Only the Windows build prompts; this build never does, and the flag is spent either way.
    QVERIFY(!home.popUpAd());
    QVERIFY(!home.popUpAd());
  }
};

QTEST_MAIN(TstShellLogic)
#include "tst_shell_logic.moc"

/*
 * Replaces the shell's service hooks with fakes that QML screen tests can steer and read. Sign-in
 * follows the token property. Connecting waits m_connectDelayMs, then flips the shared
 * ShellState's connected flag and tells the tray. Node and account hooks either count calls or do
 * nothing. The constructor also installs a recording FakeTray and listens to the UI port and shell
 * controller, appending each login request, route and modal to lists the tests read; every
 * recorded change emits changed, which all properties notify on.
 */
#include "shell_fake.h"

#include <qcoro/qcorotimer.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QTimer>

#include "store/locale_provider.h"
#include "tunvex/system_wide_mode.h"
#include "ui/shell/shell_controller.h"
#include "ui/shell/shell_services.h"
#include "ui/shell/shell_state.h"
#include "ui/shell/tray_manager.h"
#include "utils/ui_port.h"

ShellFake::ShellFake(QQmlEngine *engine) : QObject(engine), m_engine(engine) {
  auto &s = ShellServices::instance();
  // The hook reads m_token when awaited, so a test can flip the token between presses without
  // rebuilding the hooks.
  s.isLogin = [this]() -> QCoro::Task<bool> { co_return m_token; };
  s.connectV = [this](int vipType) -> QCoro::Task<void> {
    // As the connection controller: nobody signed in opens the sign-in dialog and nothing else happens.
    if (!m_token) {
      UiPort::instance()->openLogin();
      co_return;
    }
    m_connectCalls << vipType;
    emit changed();
    // The timer lives on the coroutine frame; awaiting it suspends the operation so screens show
    // the connecting state for m_connectDelayMs (200 ms after reset).
    QTimer t;
    t.setSingleShot(true);
    t.start(m_connectDelayMs);
    co_await t;
    // The snapshot is read after the wait, so changes a test made meanwhile are kept and only
    // connected is toggled: a second call disconnects.
    auto snap = ShellState::instance()->snapshot();
    snap.connected = !snap.connected;
    ShellState::instance()->apply(snap);
    UiPort::instance()->setTrayConnected(snap.connected);
  };
  s.checkFastestNode = [this] {
    ++m_fastestSelected;
    emit changed();
  };
  // Node changes are always confirmed, the announcement count yields no value, and the remaining
  // hooks do nothing.
  s.confirmNodeChange = []() -> QCoro::Task<bool> { co_return true; };
  s.resetUser = []() -> QCoro::Task<void> { co_return; };
  s.logoutUser = [] {};
  s.announcementCount = []() -> QCoro::Task<std::optional<int>> { co_return std::nullopt; };
  s.exitNow = [] {};
  s.showMainWindow = [] {};
  // The tray logs each menu into m_tray, and trayMenu reads the last one.
  TrayManager::instance()->setTray(std::make_unique<FakeTray>(&m_tray));

  connect(UiPort::instance(), &UiPort::loginRequested, this, [this] {
    ++m_loginRequests;
    emit changed();
  });
  connect(UiPort::instance(), &UiPort::routeRequested, this, [this](const QString &route) {
    m_routes << route;
    emit changed();
  });
  connect(ShellController::instance(), &ShellController::modalRequested, this, [this](const QString &kind) {
    m_modals << kind;
    emit changed();
  });
  // Queued, so changed is emitted from the event loop after the direct receivers of
  // trayConnectedChanged have run.
  connect(UiPort::instance(), &UiPort::trayConnectedChanged, this, &ShellFake::changed, Qt::QueuedConnection);
}

void ShellFake::setState(const QVariantMap &m) {
  // Starts from a default snapshot, so any key absent from the map takes the default, not the
  // current state; string and list fields fall back to empty.
  ShellState::Snapshot s;
  s.signedIn = m.value("signedIn", s.signedIn).toBool();
  s.vipType = m.value("vipType", s.vipType).toInt();
  s.digitalId = m.value("digitalId").toString();
  s.expireDate = m.value("expireDate").toString();
  s.trafficUsageGb = m.value("trafficUsageGb").toString();
  s.trafficTotalGb = m.value("trafficTotalGb").toString();
  s.showBadge = m.value("showBadge", s.showBadge).toBool();
  s.ticketNum = m.value("ticketNum", s.ticketNum).toInt();
  s.trafficList = m.value("trafficList").toList();
  s.connected = m.value("connected", s.connected).toBool();
  s.switching = m.value("switching", s.switching).toBool();
  s.reconnecting = m.value("reconnecting", s.reconnecting).toBool();
  s.disconnecting = m.value("disconnecting", s.disconnecting).toBool();
  s.connectionDuration = m.value("connectionDuration", s.connectionDuration).toInt();
  s.up = m.value("up", s.up).toLongLong();
  s.down = m.value("down", s.down).toLongLong();
  s.autoSelected = m.value("autoSelected", s.autoSelected).toBool();
  s.fastestCode = m.value("fastestCode").toString();
  s.fastestName = m.value("fastestName").toString();
  s.fastestSpeed = m.value("fastestSpeed", s.fastestSpeed).toInt();
  // What the engine said of the system-wide mode ("on", "denied"; absent: no engine).
  SystemWideMode::instance()->setEngineState(
      SystemWideMode::parseEngineState(m.value("systemWide").toString()));
  ShellState::instance()->apply(s);
}

void ShellFake::reset() {
  m_token = false;
  m_connectDelayMs = 200;
  m_loginRequests = 0;
  m_modals.clear();
  m_routes.clear();
  m_connectCalls.clear();
  m_fastestSelected = 0;
  // An empty map gives a default snapshot and an empty system-wide string.
  setState({});
  emit changed();
}

void ShellFake::setLanguage(const QString &language) {
  // The previous catalogue is removed first, so any language but "en", or a failed load, leaves
  // the source texts.
  if (m_enInstalled) QCoreApplication::removeTranslator(&m_en);
  m_enInstalled = false;
  if (language == QLatin1String("en") && m_en.load(QStringLiteral(":/i18n/app_en.qm")))
    m_enInstalled = QCoreApplication::installTranslator(&m_en);
  // QPointer makes this a no-op once the engine is destroyed.
  if (m_engine) m_engine->retranslate();
  // As the language store does after a switch: the controllers rebuild the texts they compose in C++.
  emit LocaleProvider::instance()->changed();
}

QVariantList ShellFake::sampleTraffic(bool large) const {
  // MiB is 1048576 and large multiplies by 4: the first day's 420 MiB becomes 1680 MiB, past the
  // chart's gibibyte threshold.
  const qint64 MiB = 1 << 20;
  const qint64 downs[] = {420, 180, 655, 300, 95, 760, 512, 230};
  const qint64 ups[] = {60, 35, 120, 48, 12, 140, 88, 40};
  QVariantList out;
  const QDate today = QDate::currentDate();
  for (int i = 0; i < 8; ++i) {
    const qint64 scale = large ? 4 : 1;
    // i - 7 runs from -7 to 0, so records go oldest first and end today.
    out << QVariantMap{{"report_date", today.addDays(i - 7).toString(Qt::ISODate)},
                       {"down_link", downs[i] * MiB * scale},
                       {"up_link", ups[i] * MiB * scale}};
  }
  return out;
}

QVariantList ShellFake::emptyTraffic() const {
  QVariantList out;
  const QDate today = QDate::currentDate();
  // -i runs from 0 to -7, so these records start today and go back, newest first, unlike
  // sampleTraffic.
  for (int i = 0; i < 8; ++i)
    out << QVariantMap{
        {"report_date", today.addDays(-i).toString(Qt::ISODate)}, {"down_link", 0}, {"up_link", 0}};
  return out;
}

QString ShellFake::screenshotFolder(const QString &name) const {
  const QString dir = screenshotDir() + QLatin1Char('/') + name;
  // mkpath also creates missing parents and succeeds when the folder exists.
  QDir().mkpath(dir);
  return dir;
}

QString ShellFake::screenshotDir() const {
  const QString dir =
      qEnvironmentVariable("BREVANE_BUILD_DIR", QDir::currentPath()) + QStringLiteral("/screenshots");
  QDir().mkpath(dir);
  return dir;
}

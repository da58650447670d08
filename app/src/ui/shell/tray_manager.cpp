#include "ui/shell/tray_manager.h"

#include "envs/envs.h"
#include "ui/shell/shell_services.h"
#include "ui/shell/shell_state.h"
#include "utils/ui_port.h"

TrayManager *TrayManager::instance() {
  static TrayManager *manager = new TrayManager();
  return manager;
}

TrayManager::TrayManager(QObject *parent) : QObject(parent) {
  connect(UiPort::instance(), &UiPort::trayConnectedChanged, this, &TrayManager::initTrayManager);
  // The state changes every second while connected (the counters); the menu only when its look does.
  connect(ShellState::instance(), &ShellState::changed, this, &TrayManager::followState);
}

void TrayManager::setTray(std::unique_ptr<Tray> tray) {
  m_tray = std::move(tray);
  m_tray->setPressHandler([this](int button) { onIconPressed(button); });
}

Tray &TrayManager::tray() {
  if (!m_tray) setTray(Tray::createSystemTray());
  return *m_tray;
}

void TrayManager::initTrayManager(bool connected) {
  m_connected = connected;
  build(lookNow());
}

TrayManager::Look TrayManager::lookNow() const {
  if (!m_connected) return Look::Off;
  const ShellState *state = ShellState::instance();
  const bool recovering = state->reconnecting();
  // A disconnect out of a recovery (the user's press, or the recovery giving up) keeps the recovering look
  // until it tells the tray, so the menu does not flash "断开连接" on its way to "连接".
  const bool endingRecovery = m_look == Look::Reconnecting && state->snapshot().disconnecting;
  return recovering || endingRecovery ? Look::Reconnecting : Look::On;
}

void TrayManager::followState() {
  if (!m_built) return;
  const Look look = lookNow();
  if (look != m_look) build(look);
}

void TrayManager::build(Look look) {
  m_look = look;
  m_built = true;
  const int vipType = ShellState::instance()->vipType();
  const QString second = look == Look::Reconnecting ? tr("正在重新连接…")
                         : look == Look::On         ? tr("断开连接")
                                                    : tr("连接");
  const QString state = look == Look::Reconnecting ? tr("正在重新连接…")
                        : look == Look::On         ? tr("已连接")
                                                   : tr("未连接");
  QList<TrayMenuEntry> menu;
  menu << TrayMenuEntry{false, tr("仪表盘"), [] { ShellServices::instance().showMainWindow(); }};
  // Connects when off, disconnects when on or recovering.
  menu << TrayMenuEntry{false, second, [vipType] { ShellServices::instance().connectV(vipType); }};
  menu << TrayMenuEntry{true, {}, {}};
  menu << TrayMenuEntry{false, tr("退出软件"), [] { ShellServices::instance().exitNow(); }};
  handleSetIcon(look != Look::Off);
  tray().setToolTip(tr("Brevane加速器") + QStringLiteral(" · ") + state);
  tray().setMenu(menu);
}

void TrayManager::handleSetIcon(bool) {
  // One picture for both states, in full colour (not a template image the desktop would tint).
  tray().setIcon(QStringLiteral(":/assets/icon/icon.png"));
}

void TrayManager::onIconPressed(int button) {
  const bool desktopMac = Envs::platform() == QLatin1String("3");
  if (button == Qt::LeftButton) {
    if (desktopMac)
      tray().popUpMenu();
    else
      ShellServices::instance().showMainWindow();
  } else if (button == Qt::RightButton && !desktopMac) {
    tray().popUpMenu();
  }
}

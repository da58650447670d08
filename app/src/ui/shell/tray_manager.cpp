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
  const int vipType = ShellState::instance()->vipType();
  QList<TrayMenuEntry> menu;
  menu << TrayMenuEntry{false, tr("仪表盘"), [] { ShellServices::instance().showMainWindow(); }};
  menu << TrayMenuEntry{false, connected ? tr("断开连接") : tr("连接"),
                        [vipType] { ShellServices::instance().connectV(vipType); }};
  menu << TrayMenuEntry{true, {}, {}};
  menu << TrayMenuEntry{false, tr("退出软件"), [] { ShellServices::instance().exitNow(); }};
  handleSetIcon(connected);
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

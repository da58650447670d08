#pragma once

#include <QObject>
#include <memory>

#include "platform/tray.h"

// The tray icon's menu, tooltip and mouse rules. The menu is rebuilt as a whole for the connected flag: after
// the shell's first frame, after every connect and disconnect (through the UI port) and after a language
// change. Its connect item carries the membership level that the user had when the menu was built.
// While a connected tunnel is being recovered (the shell state's `reconnecting`) the tray says so as the home
// page does: the second item reads "正在重新连接…" and still disconnects, and the tooltip names the state. It
// keeps that look through a disconnect that ends the recovery, until the disconnect tells the tray.
class TrayManager : public QObject {
  Q_OBJECT
 public:
  static TrayManager *instance();

  // Uses `tray` from now on (tests hand in a recording fake); the system tray is created on first use.
  void setTray(std::unique_ptr<Tray> tray);

  Q_INVOKABLE void initTrayManager(bool connected);
  Q_INVOKABLE void handleSetIcon(bool connected);
  // A press on the icon: on platform code "3" the left button opens the menu and the right one does nothing;
  // on the other codes the left button shows the main window and the right one opens the menu.
  void onIconPressed(int button);

 private:
  enum class Look { Off, On, Reconnecting };
  explicit TrayManager(QObject *parent = nullptr);
  Tray &tray();
  // The look for the last connected flag and the shell state now.
  Look lookNow() const;
  void build(Look look);
  void followState();

  std::unique_ptr<Tray> m_tray;
  bool m_connected = false;  // the flag of the last initTrayManager
  bool m_built = false;      // a menu was set; until then the shell state changes nothing
  Look m_look = Look::Off;   // what the menu and the tooltip show
};

#pragma once

#include <QObject>
#include <memory>

#include "platform/tray.h"

// The tray icon's menu and mouse rules. The menu is rebuilt as a whole for the connected flag: after the
// shell's first frame, after every connect and disconnect (through the UI port) and after a language
// change. Its connect item carries the membership level that the user had when the menu was built.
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
  explicit TrayManager(QObject *parent = nullptr);
  Tray &tray();

  std::unique_ptr<Tray> m_tray;
};

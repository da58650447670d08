#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

// One line of the tray menu: an item with its label and action, or a separator.
struct TrayMenuEntry {
  bool separator = false;
  QString label;
  std::function<void()> action;
};

// The system tray icon as the application uses it: an icon, a menu replaced as a whole, and the menu popped
// up on request. Tests use a recording fake.
class Tray {
 public:
  virtual ~Tray() = default;
  virtual void setMenu(const QList<TrayMenuEntry> &entries) = 0;
  virtual void setIcon(const QString &resourcePath) = 0;
  // The text the desktop shows when the pointer rests on the icon.
  virtual void setToolTip(const QString &text) = 0;
  virtual void popUpMenu() = 0;
  // Reports presses on the icon with the mouse button (Qt::LeftButton or Qt::RightButton).
  virtual void setPressHandler(std::function<void(int button)> handler) = 0;

  // The desktop's tray (QSystemTrayIcon); needs a QApplication. A tray that does nothing otherwise.
  static std::unique_ptr<Tray> createSystemTray();
};

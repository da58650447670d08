/*
 * Puts the desktop tray behind the Tray interface. Without a QApplication it returns a variant
 * that ignores every call; otherwise it wraps a QSystemTrayIcon and a separate QMenu. Icon
 * activations become Qt button numbers for the press handler. The menu is rebuilt from its entries
 * on each setMenu and opens at the cursor only when popUpMenu is called.
 */
#include "platform/tray.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

namespace {

// Chosen when the process has no QApplication, so callers can use the same interface in that case.
class NoTray : public Tray {
 public:
  void setMenu(const QList<TrayMenuEntry> &) override {}
  void setIcon(const QString &) override {}
  void setToolTip(const QString &) override {}
  void popUpMenu() override {}
  void setPressHandler(std::function<void(int)>) override {}
};

// The menu is not handed to the icon as its context menu: then the desktop would open it on a right click by
// itself, and the application decides per platform which button opens it.
class SystemTray : public Tray {
 public:
  // Both objects are owned by this tray and deleted in the destructor; the activation lambda
  // captures this, and the connection's context is the icon, so it ends when the icon is deleted.
  SystemTray() : m_icon(new QSystemTrayIcon()), m_menu(new QMenu()) {
    QObject::connect(m_icon, &QSystemTrayIcon::activated, m_icon,
                     [this](QSystemTrayIcon::ActivationReason r) {
                       // Other activation reasons, such as a double or middle click, are not
                       // reported.
                       if (!m_handler) return;
                       if (r == QSystemTrayIcon::Trigger) m_handler(Qt::LeftButton);
                       if (r == QSystemTrayIcon::Context) m_handler(Qt::RightButton);
                     });
  }
  ~SystemTray() override {
    delete m_icon;
    delete m_menu;
  }

  void setMenu(const QList<TrayMenuEntry> &entries) override {
    // Each call replaces the whole menu, so entries from an earlier call never pile up.
    m_menu->clear();
    for (const TrayMenuEntry &e : entries) {
      if (e.separator) {
        m_menu->addSeparator();
        continue;
      }
      QAction *a = m_menu->addAction(e.label);
      // The action is copied into the lambda, so it stays usable after the entries list is gone;
      // an empty std::function is skipped when the item is triggered.
      auto action = e.action;
      QObject::connect(a, &QAction::triggered, m_menu, [action] {
        if (action) action();
      });
    }
  }

  void setIcon(const QString &resourcePath) override {
    QIcon icon(resourcePath);
    icon.setIsMask(false);
    m_icon->setIcon(icon);
    // The icon is shown only when the desktop has a tray; otherwise it is set but stays hidden.
    if (QSystemTrayIcon::isSystemTrayAvailable()) m_icon->show();
  }

  void setToolTip(const QString &text) override { m_icon->setToolTip(text); }
  void popUpMenu() override { m_menu->popup(QCursor::pos()); }
  void setPressHandler(std::function<void(int)> handler) override { m_handler = std::move(handler); }

 private:
  QSystemTrayIcon *m_icon;
  QMenu *m_menu;
  std::function<void(int)> m_handler;
};

}  // namespace

std::unique_ptr<Tray> Tray::createSystemTray() {
  // qobject_cast fails for a plain QCoreApplication or a null instance, and both give the inert
  // tray.
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return std::make_unique<NoTray>();
  return std::make_unique<SystemTray>();
}

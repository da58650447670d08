#pragma once

#include <QStringList>

#include "platform/tray.h"

// Records what the application asks of the tray: every menu as its labels ("-" for a separator), the icon,
// its tooltip and the pop-ups; lets a test press an icon button or a menu item.
class FakeTray : public Tray {
 public:
  struct Log {
    QList<QStringList> menus;
    QList<QList<TrayMenuEntry>> entries;
    QStringList icons;
    QStringList toolTips;
    int popUps = 0;
    std::function<void(int)> press;
  };
  explicit FakeTray(Log *log) : m_log(log) {}

  void setMenu(const QList<TrayMenuEntry> &entries) override {
    QStringList labels;
    for (const TrayMenuEntry &e : entries) labels << (e.separator ? QStringLiteral("-") : e.label);
    m_log->menus << labels;
    m_log->entries << entries;
  }
  void setIcon(const QString &path) override { m_log->icons << path; }
  void setToolTip(const QString &text) override { m_log->toolTips << text; }
  void popUpMenu() override { ++m_log->popUps; }
  void setPressHandler(std::function<void(int)> handler) override { m_log->press = std::move(handler); }

 private:
  Log *m_log;
};

#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

#include "ui/shell/menu_item_type.h"

// The desktop shell's rules: what a side-menu entry does, the first-frame start (tray and announcement
// poll), the side menu's session check and the statistics card's account button. Dialogs are asked for
// with modalRequested; the QML shell opens them through the desktop dialog launcher.
class ShellController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QList<MenuItemType> menuItems READ menuItems CONSTANT)

 public:
  enum MenuAction { OpenLogin, OpenAccount, OpenSettings, OpenAbout, Navigate };
  Q_ENUM(MenuAction)

  static ShellController *instance();
  static ShellController *create(QQmlEngine *, QJSEngine *);

  QList<MenuItemType> menuItems() const { return m_menu; }
  static MenuAction menuAction(const MenuItemType &item, bool hasToken);

  // The shell's first frame, once per run: the tray (not connected), then the 15-second announcement poll.
  Q_INVOKABLE void shellStarted();
  // A press on a side-menu entry, by its path.
  Q_INVOKABLE void menuItemClick(const QString &path);
  // The side menu's first frame: refresh the user when a token is stored, forget it otherwise.
  Q_INVOKABLE void menuStarted();
  // The first of the module's QML files (paths relative to the module folder) that is part of this build, as
  // a URL; "" when none is. Screens of later features plug into the shell's slots this way.
  Q_INVOKABLE static QString moduleUrl(const QStringList &candidates);

  // The statistics card's "我的账户": the account panel when a token is stored, else the sign-in dialog.
  Q_INVOKABLE void accountPressed();

  QCoro::Task<void> menuItemClickTask(QString path);
  QCoro::Task<void> menuStartedTask();
  QCoro::Task<void> accountPressedTask();

 signals:
  // kind: "account", "setting", "aboutUs" (and the header's own "recommand", "vip", "version").
  void modalRequested(const QString &kind);

 private:
  explicit ShellController(QObject *parent = nullptr);
  QList<MenuItemType> m_menu;
  bool m_started = false;
  // How long after the shell starts the freed start-up memory is given back (MemoryTrim).
  static constexpr int kTrimAfterStartMs = 3000;
};

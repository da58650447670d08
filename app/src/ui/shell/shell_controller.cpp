/*
 * Runs the desktop shell's side-menu and start-up logic as a QML singleton. A menu press is
 * matched by path to one of its fixed MenuItemType entries. The login state is then awaited from
 * ShellServices, and menuAction maps the entry and state to sign-in, a dialog request through
 * modalRequested, or navigation. shellStarted runs once per process: it schedules a memory trim,
 * then, for two platform values, starts the tray and the announcement poll.
 */
#include "ui/shell/shell_controller.h"

#include <QFile>
#include <QTimer>

#include "envs/envs.h"
#include "platform/memory_trim.h"
#include "ui/shell/announcement_poll.h"
#include "ui/shell/shell_services.h"
#include "ui/shell/tray_manager.h"
#include "utils/ui_port.h"

ShellController *ShellController::instance() {
  static ShellController *controller = new ShellController();
  return controller;
}

ShellController *ShellController::create(QQmlEngine *, QJSEngine *) {
  // QML must not delete the shared instance, so ownership stays with C++.
  QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
  return instance();
}

ShellController::ShellController(QObject *parent) : QObject(parent), m_menu(MenuItemType::desktopMenu()) {}

ShellController::MenuAction ShellController::menuAction(const MenuItemType &item, bool hasToken) {
  // The login check comes first: "/account" without a token opens sign-in, not the account panel,
  // while "/settings" has isLogin false and opens settings either way.
  if (item.isLogin && !hasToken) return OpenLogin;
  if (item.path == QLatin1String("/account")) return OpenAccount;
  if (item.path == QLatin1String("/settings")) return OpenSettings;
  if (item.path == QLatin1String("/community")) return OpenAbout;
  return Navigate;
}

void ShellController::shellStarted() {
  if (m_started) return;
  m_started = true;
  // Once the first screen has its content (the catalogue's answer comes within a second or so on a
  // working network), the pages start-up freed go back to the system instead of staying as a high-water
  // mark for the life of the program.
  QTimer::singleShot(kTrimAfterStartMs, this, [] { MemoryTrim::releaseFreePages(); });
  // The trim is scheduled before this check, so it runs on every platform; only when
  // Envs::platform() is "3" or "4" do the tray and poll start.
  const QString platform = Envs::platform();
  if (platform != QLatin1String("3") && platform != QLatin1String("4")) return;
  TrayManager::instance()->initTrayManager(false);
  AnnouncementPoll::instance()->start();
}

QString ShellController::moduleUrl(const QStringList &candidates) {
  for (const QString &c : candidates) {
    // A candidate counts as built when its file exists under the module's resource folder; the
    // first hit wins, so preferred files go first.
    if (QFile::exists(QStringLiteral(":/qt/qml/Brevane/") + c))
      return QStringLiteral("qrc:/qt/qml/Brevane/") + c;
  }
  return {};
}

void ShellController::menuItemClick(const QString &path) { menuItemClickTask(path); }
void ShellController::menuStarted() { menuStartedTask(); }
void ShellController::accountPressed() { accountPressedTask(); }

QCoro::Task<void> ShellController::menuItemClickTask(QString path) {
  MenuItemType item;
  bool found = false;
  // With no break the last match would win, but the desktop menu has one entry per path; an
  // unknown path returns before any login check.
  for (const MenuItemType &m : std::as_const(m_menu)) {
    if (m.path == path) {
      item = m;
      found = true;
    }
  }
  if (!found) co_return;
  const bool hasToken = co_await ShellServices::instance().isLogin();
  switch (menuAction(item, hasToken)) {
    case OpenLogin:
      UiPort::instance()->openLogin();
      break;
    case OpenAccount:
      emit modalRequested(QStringLiteral("account"));
      break;
    case OpenSettings:
      emit modalRequested(QStringLiteral("setting"));
      break;
    case OpenAbout:
      emit modalRequested(QStringLiteral("aboutUs"));
      break;
    case Navigate:
      UiPort::instance()->go(item.path);
      break;
  }
}

// Named before the co_await (docs/DEVELOPING.md, "Coroutines and GCC 12").
QCoro::Task<void> ShellController::menuStartedTask() {
  const bool hasToken = co_await ShellServices::instance().isLogin();
  // With a token the user refresh is awaited; without one the logout runs at once.
  if (hasToken)
    co_await ShellServices::instance().resetUser();
  else
    ShellServices::instance().logoutUser();
}

QCoro::Task<void> ShellController::accountPressedTask() {
  const bool hasToken = co_await ShellServices::instance().isLogin();
  if (hasToken)
    emit modalRequested(QStringLiteral("account"));
  else
    UiPort::instance()->openLogin();
}

/*
 * Holds the process-wide ShellServices value whose hooks are wired to the real stores, APIs and
 * window. The value is built once, by a lambda run on the first call to instance(). Callers get a
 * reference to it, so a hook replaced by a test is seen by every later caller.
 */
#include "ui/shell/shell_services.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "api/basic/help_article_api.h"
#include "platform/window_manager.h"
#include "store/app_version_data.h"
#include "store/node_provider.h"
#include "store/user_info_provider.h"
#include "ui/nodes/change_node_tip.h"
#include "utils/check_token.h"
#include "utils/connect_v.h"
#include "utils/ui_port.h"

ShellServices &ShellServices::instance() {
  static ShellServices services = [] {
    ShellServices s;
    s.isLogin = []() -> QCoro::Task<bool> { co_return co_await ::isLogin(false); };
    s.connectV = [](int vipType) -> QCoro::Task<void> { co_await ::connectV(vipType); };
    s.announcementCount = []() -> QCoro::Task<std::optional<int>> {
      const auto answer = co_await HelpArticleApi::getAnnoList();
      // A failed request yields nullopt, so the poll keeps the old count; on success the count is
      // the list's length.
      if (!answer.ok()) co_return std::nullopt;
      co_return int(answer.data.list.size());
    };
    s.setAnnoSum = [](int count) { UserInfoProvider::instance()->setAnnoSum(count); };
    s.resetUser = []() -> QCoro::Task<void> { co_await UserInfoProvider::instance()->reset(); };
    s.logoutUser = [] { UserInfoProvider::instance()->logout(); };
    s.checkFastestNode = [] {
      // vipType is read at call time, so it follows the current user.
      NodeProvider::instance()->selectAutomatic(UserInfoProvider::instance()->userInfo().vipType);
    };
    s.confirmNodeChange = []() -> QCoro::Task<bool> { co_return co_await changeNodeTip(); };
    s.newestVersionId = [] { return AppVersionData::instance()->versionData().versionId; };
    s.showMainWindow = [] {
      if (QWindow *w = WindowManager::instance().window()) {
        // Only the minimised flag is cleared, so any other window state, such as maximised, is
        // kept.
        if (w->windowStates() & Qt::WindowMinimized)
          w->setWindowStates(w->windowStates() & ~Qt::WindowMinimized);
        WindowManager::instance().show();
        WindowManager::instance().focus();
        return;
      }
      // With no managed window, every top-level window named "mainWindow" is restored, raised and
      // activated.
      for (QWindow *w : QGuiApplication::topLevelWindows()) {
        if (w->objectName() != QLatin1String("mainWindow")) continue;
        if (w->windowStates() & Qt::WindowMinimized)
          w->setWindowStates(w->windowStates() & ~Qt::WindowMinimized);
        w->show();
        w->raise();
        w->requestActivate();
      }
    };
    s.exitNow = [] {
      // std::_Exit skips stdio flushing, atexit handlers and destructors, so buffered output is
      // flushed by hand first.
      std::fflush(stdout);
      std::fflush(stderr);
      std::_Exit(0);
    };
    return s;
  }();
  return services;
}

#include "ui/shell/shell_services.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "platform/window_manager.h"
#include "ui/shell/shell_state.h"
#include "utils/ui_port.h"

ShellServices &ShellServices::instance() {
  static ShellServices services = [] {
    ShellServices s;
    s.isLogin = []() -> QCoro::Task<bool> { co_return false; };
    s.connectV = [](int) -> QCoro::Task<void> { co_return; };
    s.announcementCount = []() -> QCoro::Task<std::optional<int>> { co_return std::nullopt; };
    s.setAnnoSum = [](int) {};
    s.resetUser = []() -> QCoro::Task<void> { co_return; };
    s.logoutUser = [] {};
    s.checkFastestNode = [] {};
    // The node screens register the dialog of this question; until then the generic confirmation asks.
    s.confirmNodeChange = []() -> QCoro::Task<bool> {
      co_return co_await UiPort::instance()->ask(QStringLiteral("changeNodeTip"), {});
    };
    s.newestVersionId = [] { return 0; };
    s.showMainWindow = [] {
      if (QWindow *w = WindowManager::instance().window()) {
        if (w->windowStates() & Qt::WindowMinimized) w->setWindowStates(w->windowStates() & ~Qt::WindowMinimized);
        WindowManager::instance().show();
        WindowManager::instance().focus();
        return;
      }
      for (QWindow *w : QGuiApplication::topLevelWindows()) {
        if (w->objectName() != QLatin1String("mainWindow")) continue;
        if (w->windowStates() & Qt::WindowMinimized) w->setWindowStates(w->windowStates() & ~Qt::WindowMinimized);
        w->show();
        w->raise();
        w->requestActivate();
      }
    };
    s.exitNow = [] {
      std::fflush(stdout);
      std::fflush(stderr);
      std::_Exit(0);
    };
    return s;
  }();
  return services;
}

void wireShellServices() {}

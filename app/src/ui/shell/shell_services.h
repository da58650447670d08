#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

// What the shell, the home page and the tray ask of the operations and stores below the UI. Every hook starts
// out as the real operation; tests replace single hooks with fakes and restore them.
struct ShellServices {
  // A non-empty session token is stored (the session guard's check, without a dialog).
  std::function<QCoro::Task<bool>()> isLogin;
  // The connect control's action: connects when off, disconnects when on, opens the sign-in dialog when
  // nobody is signed in. Completes when the attempt has ended.
  std::function<QCoro::Task<void>(int vipType)> connectV;
  // Length of the service's announcement list; nullopt when the request failed.
  std::function<QCoro::Task<std::optional<int>>()> announcementCount;
  std::function<void(int count)> setAnnoSum;
  // The side menu's first-frame check: refresh the user (token stored) or forget it (none stored).
  std::function<QCoro::Task<void>()> resetUser;
  std::function<void()> logoutUser;
  // Selects the automatic node choice (disconnecting first when the store says so).
  std::function<void()> checkFastestNode;
  // The change-node confirmation shown while connected; true on "确认切换".
  std::function<QCoro::Task<bool>()> confirmNodeChange;
  // The newest release's version number, for the update prompt.
  std::function<int()> newestVersionId;
  // Brings the main window to the front.
  std::function<void()> showMainWindow;
  // Ends the process at once, with status 0, skipping every clean-up.
  std::function<void()> exitNow;

  static ShellServices &instance();
};

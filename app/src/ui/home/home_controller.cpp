#include "ui/home/home_controller.h"

#include <QPointer>
#include <qcoro/qcorotimer.h>

#include "envs/envs.h"
#include "ui/shell/shell_services.h"
#include "ui/shell/shell_state.h"

namespace {
bool g_firstDisplay = true;
}

void HomeController::resetFirstDisplay() { g_firstDisplay = true; }

void HomeController::setBusy(bool busy) {
  if (m_busy == busy) return;
  m_busy = busy;
  emit busyChanged();
}

void HomeController::start() { startTask(); }

QCoro::Task<void> HomeController::startTask() {
  if (m_busy) co_return;
  setBusy(true);
  QPointer<HomeController> self(this);
  co_await ShellServices::instance().connectV(ShellState::instance()->vipType());
  if (!self) co_return;
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(kReleaseMs);
  co_await timer;
  if (self) setBusy(false);
}

void HomeController::fastestRowPressed() { fastestRowTask(); }

QCoro::Task<void> HomeController::fastestRowTask() {
  const ShellState *state = ShellState::instance();
  if (state->autoSelected()) co_return;
  if (state->connected()) {
    const bool confirmed = co_await ShellServices::instance().confirmNodeChange();
    if (!confirmed) co_return;
  }
  ShellServices::instance().checkFastestNode();
}

bool HomeController::popUpAd() {
  if (!g_firstDisplay) return false;
  g_firstDisplay = false;
  return Envs::platform() == QLatin1String("4") && ShellServices::instance().newestVersionId() > 13;
}

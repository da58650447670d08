/*
 * Implements the home page's connect control, figures and prompts on top of ShellState. The
 * constructor relays ShellState, locale and system-wide mode signals into the page's own texts and
 * figures signals. startTask allows one connect or disconnect at a time and keeps busy set for
 * kReleaseMs after it ends. g_firstDisplay is shared by every instance, so only the first popUpAd
 * call of a run can return true, until resetFirstDisplay.
 */
#include "ui/home/home_controller.h"

#include <qcoro/qcorotimer.h>

#include <QPointer>

#include "envs/envs.h"
#include "store/locale_provider.h"
#include "tunvex/system_wide_mode.h"
#include "ui/shell/shell_services.h"
#include "ui/shell/shell_state.h"
#include "utils/formatters.h"

namespace {
bool g_firstDisplay = true;
}

void HomeController::resetFirstDisplay() { g_firstDisplay = true; }

HomeController::HomeController(QObject *parent) : QObject(parent) {
  connect(ShellState::instance(), &ShellState::changed, this, &HomeController::textsChanged);
  // The figures read `connected` as well as the reading.
  connect(ShellState::instance(), &ShellState::changed, this, &HomeController::figuresChanged);
  connect(ShellState::instance(), &ShellState::readingChanged, this, &HomeController::figuresChanged);
  connect(LocaleProvider::instance(), &LocaleProvider::changed, this, &HomeController::textsChanged);
  connect(SystemWideMode::instance(), &SystemWideMode::changed, this, &HomeController::textsChanged);
}

bool HomeController::systemWide() const { return SystemWideMode::instance()->showsSystemWide(); }

QString HomeController::modeText() const { return systemWide() ? tr("系统全局模式") : tr("代理模式"); }

void HomeController::setBusy(bool busy) {
  // Setting an equal value emits nothing, so repeated calls do not re-render.
  if (m_busy == busy) return;
  m_busy = busy;
  emit busyChanged();
  emit textsChanged();
}

QString HomeController::controlText() const {
  const ShellState *state = ShellState::instance();
  // This page's own operation comes first, then a reconnect, then a switch started elsewhere. Only
  // when none of these is under way does the text say what a press would do.
  if (m_busy) return m_disconnecting ? tr("断开中…") : tr("正在连接…");
  if (state->reconnecting()) return tr("正在重新连接…");
  if (state->switching()) return state->snapshot().disconnecting ? tr("断开中…") : tr("正在连接…");
  return state->connected() ? tr("点击断开") : tr("点击连接");
}

QString HomeController::formatElapsed(int seconds) {
  // Negative seconds show as zero. Example: 3725 gives 1, 62 % 60 = 2 and 5, so "01:02:05". Hours
  // do not wrap: 360000 seconds shows "100:00:00".
  const int s = std::max(0, seconds);
  return QStringLiteral("%1:%2:%3")
      .arg(s / 3600, 2, 10, QLatin1Char('0'))
      .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString HomeController::formatRate(qint64 bytesPerSecond) {
  // A negative rate is clamped to 0 before formatting.
  const FormatBytesType f = Formatters::formatBytes(std::max<qint64>(0, bytesPerSecond));
  return f.speed + QLatin1Char(' ') + f.speedUnit + QStringLiteral("/s");
}

QString HomeController::elapsed() const {
  const ShellState *state = ShellState::instance();
  // While not connected, the figure is forced to zero even if the snapshot still holds a value.
  return formatElapsed(state->connected() ? state->snapshot().connectionDuration : 0);
}

QString HomeController::upRate() const {
  const ShellState *state = ShellState::instance();
  return formatRate(state->connected() ? state->snapshot().up : 0);
}

QString HomeController::downRate() const {
  const ShellState *state = ShellState::instance();
  return formatRate(state->connected() ? state->snapshot().down : 0);
}

void HomeController::start() { startTask(); }

QCoro::Task<void> HomeController::startTask() {
  if (m_busy) co_return;
  // This is decided before connectV runs: a press while connected or reconnecting counts as a
  // disconnect, which picks the "断开中…" text.
  m_disconnecting = ShellState::instance()->connected() || ShellState::instance()->reconnecting();
  setBusy(true);
  QPointer<HomeController> self(this);
  // The current vipType is passed; the result of the call is not read here.
  co_await ShellServices::instance().connectV(ShellState::instance()->vipType());
  if (!self) co_return;
  // After the call ends, busy stays set for kReleaseMs (300 ms) so a quick second press is
  // ignored. The timer lives in the coroutine frame.
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(kReleaseMs);
  co_await timer;
  // If the page closed during the wait, nothing is touched.
  if (self) setBusy(false);
}

void HomeController::fastestRowPressed() { fastestRowTask(); }

QCoro::Task<void> HomeController::fastestRowTask() {
  const ShellState *state = ShellState::instance();
  // When automatic selection is already on, pressing the row does nothing.
  if (state->autoSelected()) co_return;
  // An active or reconnecting connection needs the user's confirmation before the route changes;
  // declining leaves everything as it is.
  if (state->connected() || state->reconnecting()) {
    const bool confirmed = co_await ShellServices::instance().confirmNodeChange();
    if (!confirmed) co_return;
  }
  ShellServices::instance().checkFastestNode();
}

bool HomeController::popUpAd() {
  if (!g_firstDisplay) return false;
  g_firstDisplay = false;
  // The flag is already cleared, so every later call returns false, even when this platform and
  // version check fails.
  return Envs::platform() == QLatin1String("4") && ShellServices::instance().newestVersionId() > 13;
}

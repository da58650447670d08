/*
 * Watches a live connection and repairs it. A repeating timer and the network-change and wake
 * signals all feed onEvent, which runs check only while the node store is on and Connected or
 * Reconnecting, and only when no check or recovery is already running. check asks the engine for a
 * probe and marks a failed look as Reconnecting; it then calls recover unless the back-off since
 * the previous recovery is still running. recover restarts the engine on the same node through
 * restartOn, may fall back to the fastest other node, and otherwise ends the connection through
 * giveUp. follow watches connection-state changes: it bumps the generation, cancels a recovery
 * when someone else disconnects, and runs the timer only while the link is on.
 */
#include "utils/link_health.h"

#include <qcoro/qcorotimer.h>

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>

#include "api/mode/node_api.h"
#include "api/mode/node_config_api.h"
#include "platform/log.h"
#include "platform/network_watch.h"
#include "sbox/sbox.h"
#include "store/node_provider.h"
#include "store/user_info_provider.h"
#include "utils/connect_v.h"
#include "utils/ui_port.h"

namespace {

// These values are function-local statics so tests can change them. follow reads the interval each
// time it starts the timer, so a change takes effect at the next start.
std::chrono::milliseconds &probeInterval() {
  static std::chrono::milliseconds interval{30000};
  return interval;
}
std::chrono::milliseconds &firstBackoff() {
  static std::chrono::milliseconds first{30000};
  return first;
}
// This value caps the doubling in recover: with the defaults the back-off never exceeds 300000 ms.
std::chrono::milliseconds &mostBackoff() {
  static std::chrono::milliseconds most{300000};
  return most;
}
// How long a restarted engine may take to report it started.
constexpr auto kStartedWithin = std::chrono::milliseconds(20000);

// Builds the toast shown after a successful recovery. Periodic, and any value outside the enum,
// falls through to the default text about an unresponsive node.
QString reconnectedText(LinkHealth::Trigger trigger) {
  switch (trigger) {
    case LinkHealth::NetworkChange:
      return LinkHealth::tr("网络已变化，已重新连接");
    case LinkHealth::Resume:
      return LinkHealth::tr("电脑已唤醒，已重新连接");
    case LinkHealth::EngineLost:
      return LinkHealth::tr("引擎已停止，已重新启动并恢复连接");
    case LinkHealth::Periodic:
      break;
  }
  return LinkHealth::tr("节点无响应，已重新连接");
}

}  // namespace

LinkHealth::LinkHealth(QObject *parent) : QObject(parent) {
  m_timer.setSingleShot(false);
  // Every timeout becomes a Periodic event, which onEvent still filters.
  connect(&m_timer, &QTimer::timeout, this, [this] { onEvent(Periodic); });
}

LinkHealth *LinkHealth::instance() {
  // The object has no parent and is never deleted, so it lives for the rest of the process.
  static LinkHealth *health = new LinkHealth();
  return health;
}

void LinkHealth::setProbeInterval(std::chrono::milliseconds interval) { probeInterval() = interval; }

void LinkHealth::setBackoff(std::chrono::milliseconds first, std::chrono::milliseconds most) {
  firstBackoff() = first;
  mostBackoff() = most;
}

void LinkHealth::resetForTests() {
  m_engineRestarts = 0;
  m_lastProbeFailed = false;
  m_backoff = std::chrono::milliseconds(0);
  m_sinceRecovery.invalidate();
}

void LinkHealth::start() {
  if (m_started) return;
  m_started = true;
  NodeProvider *np = NodeProvider::instance();
  // Takes a snapshot of the current state so that the first changed signal is compared against the
  // real state, not against 0.
  m_lastState = np->connectionState();
  connect(np, &NodeProvider::changed, this, &LinkHealth::follow);
  connect(np, &NodeProvider::engineLost, this, &LinkHealth::onEngineLost);
  NetworkWatch *watch = NetworkWatch::instance();
  connect(watch, &NetworkWatch::networkChanged, this, [this] { onEvent(NetworkChange); });
  connect(watch, &NetworkWatch::resumed, this, [this] { onEvent(Resume); });
  watch->start();
}

void LinkHealth::follow() {
  NodeProvider *np = NodeProvider::instance();
  const int state = np->connectionState();
  if (state != m_lastState) {
    // recover sets Reconnecting, not Connecting, so only a new connect bumps the generation; a
    // recovery's own restart keeps it.
    if (state == NodeProvider::Connecting) ++m_generation;
    // Someone else ends the connection while a recovery runs: the recovery stops and undoes nothing.
    if (m_recovering && !m_selfStopping &&
        (state == NodeProvider::Disconnecting || state == NodeProvider::Disconnected))
      m_cancelled = true;
    // Resets the one-restart budget, so each new connection may have its engine restarted once.
    if (state == NodeProvider::Disconnected) {
      m_engineRestarts = 0;
      m_lastProbeFailed = false;
    }
    m_lastState = state;
  }
  // follow runs on every changed signal, so the timer runs exactly while the store reports on.
  if (np->isOn() && !m_timer.isActive()) {
    m_timer.start(probeInterval());
  } else if (!np->isOn() && m_timer.isActive()) {
    m_timer.stop();
  }
}

// Also reports true when the store is off, even if follow has not yet set m_cancelled.
bool LinkHealth::cancelled() const { return m_cancelled || !NodeProvider::instance()->isOn(); }

void LinkHealth::onEvent(Trigger trigger) {
  NodeProvider *np = NodeProvider::instance();
  // Events are not queued: an event that arrives during a check or a recovery is dropped.
  if (!np->isOn() || m_checking || m_recovering) return;
  if (np->connectionState() != NodeProvider::Connected && np->connectionState() != NodeProvider::Reconnecting)
    return;
  check(trigger);
}

QCoro::Task<void> LinkHealth::check(Trigger trigger) {
  // Each resume checks this pointer, so the coroutine ends if the object is destroyed while it
  // waits.
  QPointer<LinkHealth> self(this);
  // The flag is set before the await, so events that arrive during the probe are dropped by
  // onEvent.
  m_checking = true;
  const LinkProbe probe = co_await Sbox::probe();
  if (!self) co_return;
  m_checking = false;
  emit probed(trigger, probe.reached, probe.reachable);
  NodeProvider *np = NodeProvider::instance();
  // A disconnect or a recovery began meanwhile; an engine that does not answer at all is the one-second
  // readings' to notice (engineLost).
  if (!np->isOn() || m_recovering || !probe.reached) co_return;
  if (np->connectionState() != NodeProvider::Connected && np->connectionState() != NodeProvider::Reconnecting)
    co_return;
  // A successful look resets the back-off to 0, so the next recovery waits only the first
  // back-off.
  if (probe.reachable) {
    m_lastProbeFailed = false;
    m_backoff = std::chrono::milliseconds(0);
    if (np->connectionState() == NodeProvider::Reconnecting) np->setConnectionState(NodeProvider::Connected);
    co_return;
  }
  m_lastProbeFailed = true;
  np->setConnectionState(NodeProvider::Reconnecting);
  // Within the back-off the connection stays marked as not working; the next look tries again.
  if (m_sinceRecovery.isValid() && m_sinceRecovery.elapsed() < m_backoff.count()) {
    Log::console(QStringLiteral("link health: node not reachable; next recovery after the back-off"));
    co_return;
  }
  co_await recover(trigger);
}

void LinkHealth::onEngineLost() {
  NodeProvider *np = NodeProvider::instance();
  if (m_recovering || !np->isOn()) return;
  // An engine loss bypasses the back-off. A second loss in the same connection gives up instead of
  // restarting again.
  if (m_engineRestarts >= 1) {
    giveUp(tr("引擎再次停止，连接已断开"));
    return;
  }
  ++m_engineRestarts;
  // The task is not awaited; the recovery runs on its own.
  recover(EngineLost);
}

QCoro::Task<void> LinkHealth::recover(Trigger trigger) {
  QPointer<LinkHealth> self(this);
  NodeProvider *np = NodeProvider::instance();
  m_recovering = true;
  // Clears a cancel flag left over from an earlier recovery.
  m_cancelled = false;
  // An engine restart is limited by its own count; only the other recoveries feed the back-off.
  if (trigger != EngineLost) {
    // With the defaults the sequence runs 30 s, 60 s, 120 s, 240 s, then 300 s, because min(480 s,
    // 300 s) is 300 s, and it stays at 300 s.
    m_backoff = m_backoff.count() == 0 ? firstBackoff() : std::min(m_backoff * 2, mostBackoff());
    m_sinceRecovery.start();
  }
  emit recoveryStarted(trigger);
  // Reconnecting, not Connecting, leaves the generation unchanged, so abandon still treats this
  // engine as the current one.
  np->setConnectionState(NodeProvider::Reconnecting);
  const int oldNode = np->connectNodeId();
  Log::console(QStringLiteral("link health: recovering the connection to node %1").arg(oldNode));

  // The node the connection ends on. It stays oldNode unless the fallback succeeds.
  int nodeId = oldNode;
  bool ok = co_await restartOn(oldNode);
  if (!self) co_return;
  QString text;
  if (ok) {
    text = reconnectedText(trigger);
  } else if (!cancelled() && trigger != EngineLost && np->checkNode().id == 0) {
    // Automatic: a fresh speed pass, then the fastest usable node but the one that failed.
    co_await np->getNodeSpeed();
    if (!self) co_return;
    if (!cancelled()) {
      // Copies the fresh speed table without the failed node, so the fallback cannot choose it
      // again.
      SpeedTable others = np->speedTable();
      SpeedTable kept;
      for (const int id : others.ids()) {
        if (id != oldNode) kept.insert(id, others.value(id));
      }
      const int vipType = UserInfoProvider::instance()->userInfo().vipType;
      nodeId = kept.getFastestNodeId(vipType);
      // A result of -1 leaves ok false, and the code goes on to the no-usable-node message below.
      if (nodeId != -1) {
        ok = co_await restartOn(nodeId);
        if (!self) co_return;
        if (ok) text = tr("原节点无法连接，已切换到 %1").arg(kept.value(nodeId).name);
      }
    }
  }

  // Checked after both attempts, so a disconnect during either attempt wins even over a successful
  // restart.
  if (cancelled()) {
    // The user (or the service, sign-out, a node change, an update) ended the connection meanwhile.
    m_recovering = false;
    Log::console(QStringLiteral("link health: recovery cancelled by a disconnect"));
    emit recoveryFinished(trigger, false, 0);
    co_return;
  }
  if (ok) {
    // The service hears of the interruption as of any disconnect and connect.
    const int reported = oldNode;
    co_await NodeApi::postDevicDisconnect(reported);
    if (!self) co_return;
    if (cancelled()) {
      m_recovering = false;
      emit recoveryFinished(trigger, false, 0);
      co_return;
    }
    m_lastProbeFailed = false;
    np->startTimer(nodeId);
    // The flag is cleared before the toast and the signal, so listeners see the recovery as
    // finished.
    m_recovering = false;
    UiPort::instance()->toast(text);
    emit recoveryFinished(trigger, true, nodeId);
    co_return;
  }
  QString why;
  // EngineLost is checked first; otherwise a checkNode id of 0 means the automatic fallback found
  // nothing.
  if (trigger == EngineLost)
    why = tr("引擎已停止，连接已断开");
  else if (np->checkNode().id == 0)
    why = tr("暂无可用节点，连接已断开");
  else
    why = tr("所选节点无法连接，连接已断开");
  co_await giveUp(why);
  if (!self) co_return;
  emit recoveryFinished(trigger, false, 0);
}

// Steps: stop, fetch the configuration, start, poll every 200 ms for up to 20 s, then probe. A
// failed stop is only logged, but a failed start returns false.
QCoro::Task<bool> LinkHealth::restartOn(int nodeId) {
  QPointer<LinkHealth> self(this);
  NodeProvider *np = NodeProvider::instance();
  // Captured before any await, so abandon can tell whether a newer connect took the engine
  // meanwhile.
  const int generation = m_generation;
  try {
    co_await Sbox::stopService();
  } catch (const std::exception &e) {
    Log::console(QStringLiteral("link health: stop: ") + QString::fromUtf8(e.what()));
  }
  // No engine has been started yet, so a cancel here has nothing to undo.
  if (!self || cancelled()) co_return false;
  const QString region = np->country().isoA2.toLower();
  const auto answer = co_await NodeConfigApi::getNodeConfig(nodeId, region);
  if (!self || cancelled()) co_return false;
  if (!answer.ok()) co_return false;
  bool failed = false;
  try {
    co_await Sbox::startService(answer.data.appConfigContent, np->globalAgent(), np->country().isoA2,
                                answer.data.rulesetUrlPrefix);
  } catch (const std::exception &e) {
    Log::console(QStringLiteral("link health: start: ") + QString::fromUtf8(e.what()));
    failed = true;
  }
  if (!self) co_return false;
  if (failed) co_return false;
  // From here on a cancel stops the engine this call started, through abandon.
  if (cancelled()) co_return co_await abandon(generation);
  QElapsedTimer waited;
  waited.start();
  bool started = false;
  // Example: 20000 ms with 200 ms sleeps allows at most about 100 polls, fewer when requests are
  // slow.
  while (!started && waited.elapsed() < kStartedWithin.count()) {
    bool answerStarted = false;
    try {
      // An exception counts as not started yet; the loop keeps polling until the deadline.
      answerStarted = co_await Sbox::serviceStarted();
    } catch (...) {
    }
    if (!self) co_return false;
    if (cancelled()) co_return co_await abandon(generation);
    started = answerStarted;
    if (!started) co_await QCoro::sleepFor(std::chrono::milliseconds(200));
    if (!self) co_return false;
  }
  if (!started) co_return false;
  const LinkProbe probe = co_await Sbox::probe();
  if (!self) co_return false;
  if (cancelled()) co_return co_await abandon(generation);
  // Success needs both an answering engine and a reachable node.
  co_return probe.reached && probe.reachable;
}

QCoro::Task<bool> LinkHealth::abandon(int generation) {
  // A mismatch means a newer connect owns the engine, so this call leaves it running.
  if (generation == m_generation) {
    try {
      co_await Sbox::stopService();
    } catch (...) {
    }
  }
  // Always returns false, so callers can co_return its result directly.
  co_return false;
}

QCoro::Task<void> LinkHealth::giveUp(QString text) {
  QPointer<LinkHealth> self(this);
  // m_recovering makes onEvent and onEngineLost ignore events during the stop. m_selfStopping
  // keeps follow from treating this disconnect as a cancel.
  m_recovering = true;
  m_selfStopping = true;
  co_await stopLink();
  if (!self) co_return;
  m_selfStopping = false;
  m_recovering = false;
  m_lastProbeFailed = false;
  UiPort::instance()->toast(text);
}

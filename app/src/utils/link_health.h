#pragma once

#include <qcoro/qcorotask.h>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>

// Keeps a running connection honest and, within limits, heals it.
//
// Health: while connected, every 30 s and at once after a network change or a wake from sleep, the engine is
// asked to look at the node (Sbox::probe: the engine answers, and the node answers the engine). A failed look
// takes the connection out of "connected" into "reconnecting" at once.
//
// Recovery, at most one per event and never sooner than the back-off after the previous one (30 s, doubled
// after each recovery, at most 5 min, back to 30 s once a look succeeds): the engine is started again on the
// same node; if the node still does not answer and the user chose automatic, the speed pass runs and the
// fastest other usable node is tried; with a chosen node the connection ends. An engine that died is started
// again once per connection; when it dies again the connection ends. Each recovery ends in one toast, and the
// service hears of it as of any connect and disconnect.
//
// A disconnect it did not start (the user's press, a forced disconnect, sign-out, a node change, an update:
// all of them go through stopLink) cancels a recovery under way and is never undone.
class LinkHealth : public QObject {
  Q_OBJECT
 public:
  enum Trigger { Periodic, NetworkChange, Resume, EngineLost };
  Q_ENUM(Trigger)

  static LinkHealth *instance();

  // Follows the node store, the engine's loss and the platform's network signals. Called once by the wiring.
  void start();

  bool recovering() const { return m_recovering; }
  bool lastProbeFailed() const { return m_lastProbeFailed; }

  // Tests shorten the health check's period and the first back-off.
  static void setProbeInterval(std::chrono::milliseconds interval);
  static void setBackoff(std::chrono::milliseconds first, std::chrono::milliseconds most);
  // Forgets counters and back-off (tests start each case afresh).
  void resetForTests();

 signals:
  // A look at the node ended (reached: the engine answered).
  void probed(LinkHealth::Trigger trigger, bool reached, bool reachable);
  void recoveryStarted(LinkHealth::Trigger trigger);
  // recovered: the connection runs again (on `nodeId`); otherwise it ended or was cancelled.
  void recoveryFinished(LinkHealth::Trigger trigger, bool recovered, int nodeId);

 private:
  explicit LinkHealth(QObject *parent = nullptr);
  void follow();
  void onEvent(Trigger trigger);
  void onEngineLost();
  QCoro::Task<void> check(Trigger trigger);
  QCoro::Task<void> recover(Trigger trigger);
  // Stops the engine and starts it on `nodeId`, then looks at the node. False when any step failed or the
  // recovery was cancelled (the engine it started is then stopped again).
  QCoro::Task<bool> restartOn(int nodeId);
  // Stops the engine a cancelled recovery started, unless a newer connection owns the engine by now.
  QCoro::Task<bool> abandon(int generation);
  // Ends the connection through the ordinary disconnect path and says why.
  QCoro::Task<void> giveUp(QString text);
  bool cancelled() const;

  bool m_started = false;
  QTimer m_timer;
  bool m_checking = false;
  bool m_recovering = false;
  bool m_selfStopping = false;
  bool m_cancelled = false;
  bool m_lastProbeFailed = false;
  // Engine restarts spent in this connection (recoveries keep the connection; a disconnect ends it).
  int m_engineRestarts = 0;
  // Bumped by every connect the user starts, so a recovery cancelled by a disconnect never stops the
  // engine of a newer connection.
  int m_generation = 0;
  int m_lastState = 0;
  QElapsedTimer m_sinceRecovery;
  std::chrono::milliseconds m_backoff{0};
};

#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QTimer>

// The announcement count behind the header's badge: every 15 seconds, from the shell's first frame to the
// end of the process, the service's announcement list is requested; its length goes to the session store.
// An answer later than 8 seconds, or a failure, keeps the previous count.
class AnnouncementPoll : public QObject {
  Q_OBJECT
 public:
  static constexpr int kIntervalMs = 15000;
  static constexpr int kLimitMs = 8000;

  static AnnouncementPoll *instance();
  explicit AnnouncementPoll(QObject *parent = nullptr);

  // Starts the periodic poll once; later calls change nothing.
  void start();
  bool running() const { return m_timer.isActive(); }
  int intervalMs() const { return m_timer.interval(); }
  // One request now (the timer's tick).
  QCoro::Task<void> tick();
  void setLimitMs(int ms) { m_limitMs = ms; }

 private:
  QTimer m_timer;
  int m_limitMs = kLimitMs;
};

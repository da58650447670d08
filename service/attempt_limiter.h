#pragma once

#include <QHash>
#include <QList>
#include <QString>

// Counts attempts per key (an account, a caller's address) over a sliding window. A key that reached the
// limit waits until its oldest counted attempt leaves the window. Kept in memory: a restart forgets it.
class AttemptLimiter {
 public:
  AttemptLimiter(int limit, qint64 windowSecs) : m_limit(limit), m_window(windowSecs) {}

  // Seconds the key must wait before its next attempt; 0 when it may go on.
  qint64 waitFor(const QString &key, qint64 now);
  void add(const QString &key, qint64 now);
  void clear(const QString &key) { m_times.remove(key); }

 private:
  void forgetExpired(qint64 now);

  int m_limit;
  qint64 m_window;
  QHash<QString, QList<qint64>> m_times;
};

#include "attempt_limiter.h"

namespace {
// Above this many keys, keys whose attempts all left the window are dropped, so a stream of new keys
// cannot grow the table for ever.
constexpr qsizetype kPruneAbove = 10'000;
}  // namespace

qint64 AttemptLimiter::waitFor(const QString &key, qint64 now) {
  auto it = m_times.find(key);
  if (it == m_times.end()) return 0;
  QList<qint64> &times = *it;
  while (!times.isEmpty() && times.first() + m_window <= now) times.removeFirst();
  if (times.size() < m_limit) return 0;
  return times.at(times.size() - m_limit) + m_window - now;
}

void AttemptLimiter::add(const QString &key, qint64 now) {
  if (m_times.size() > kPruneAbove) forgetExpired(now);
  QList<qint64> &times = m_times[key];
  times.append(now);
  // Only the newest `limit` attempts decide when the key may go on.
  while (times.size() > m_limit) times.removeFirst();
}

void AttemptLimiter::forgetExpired(qint64 now) {
  for (auto it = m_times.begin(); it != m_times.end();) {
    if (it->isEmpty() || it->last() + m_window <= now)
      it = m_times.erase(it);
    else
      ++it;
  }
}

/*
 * Polls the announcement count on a repeating timer owned by one heap singleton. Each timeout
 * starts tick(), which asks ShellServices for the count and stores it only when it arrives in
 * time.
 */
#include "ui/shell/announcement_poll.h"

#include <QElapsedTimer>
#include <QPointer>

#include "ui/shell/shell_services.h"

AnnouncementPoll *AnnouncementPoll::instance() {
  static AnnouncementPoll *poll = new AnnouncementPoll();
  return poll;
}

AnnouncementPoll::AnnouncementPoll(QObject *parent) : QObject(parent) {
  m_timer.setInterval(kIntervalMs);
  connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

void AnnouncementPoll::start() {
  if (!m_timer.isActive()) m_timer.start();
}

QCoro::Task<void> AnnouncementPoll::tick() {
  QPointer<AnnouncementPoll> self(this);
  QElapsedTimer clock;
  clock.start();
  // The limit is read before the await, so setLimitMs during a request applies only from the next
  // tick; with 8000, an answer after 9000 ms is dropped.
  const int limit = m_limitMs;
  const std::optional<int> count = co_await ShellServices::instance().announcementCount();
  if (!self || !count || clock.elapsed() > limit) co_return;
  ShellServices::instance().setAnnoSum(*count);
}

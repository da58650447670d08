#pragma once

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <QObject>
#include <chrono>
#include <memory>
#include <optional>

// Tells a waiting coroutine that the task it watches has ended.
class DeadlineNotifier : public QObject {
  Q_OBJECT
 signals:
  void done();
};

namespace Deadline {

template <typename T>
struct Race {
  DeadlineNotifier notifier;
  std::optional<T> result;
  std::exception_ptr error;
};

// Waits for `task` at most `limit`; std::nullopt when the limit passed first. The task itself runs on to
// its own end (its result is then dropped). An error the task raises is raised here.
template <typename T>
QCoro::Task<std::optional<T>> within(QCoro::Task<T> task, std::chrono::milliseconds limit) {
  auto race = std::make_shared<Race<T>>();
  [](QCoro::Task<T> t, std::shared_ptr<Race<T>> r) -> QCoro::Task<> {
    try {
      r->result = co_await t;
    } catch (...) {
      r->error = std::current_exception();
    }
    emit r->notifier.done();
  }(std::move(task), race);
  if (!race->result && !race->error) co_await qCoro(&race->notifier, &DeadlineNotifier::done, limit);
  if (race->error) std::rethrow_exception(race->error);
  co_return race->result;
}

}  // namespace Deadline

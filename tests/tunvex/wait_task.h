#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>
#include <exception>
#include <optional>
#include <stdexcept>

// Runs a task to its end in a nested event loop and hands back its value or rethrows its exception
// (QCoro::waitFor of this QCoro version loses the exception and never returns).
namespace test_detail {
template <typename T>
QCoro::Task<> runTask(QCoro::Task<T> task, std::optional<T> *result, std::exception_ptr *error, bool *done,
                      QEventLoop *loop) {
  try {
    *result = co_await task;
  } catch (...) {
    *error = std::current_exception();
  }
  *done = true;
  loop->quit();
}

inline QCoro::Task<> runVoidTask(QCoro::Task<void> task, std::exception_ptr *error, bool *done,
                                 QEventLoop *loop) {
  try {
    co_await task;
  } catch (...) {
    *error = std::current_exception();
  }
  *done = true;
  loop->quit();
}

inline void spin(QEventLoop &loop, const bool &done, int timeoutMs) {
  if (done) return;
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  loop.exec();
  if (!done) throw std::runtime_error("task did not finish in time");
}
}  // namespace test_detail

template <typename T>
T waitTask(QCoro::Task<T> &&task, int timeoutMs = 60000) {
  QEventLoop loop;
  bool done = false;
  std::exception_ptr error;
  std::optional<T> result;
  test_detail::runTask<T>(std::move(task), &result, &error, &done, &loop);
  test_detail::spin(loop, done, timeoutMs);
  if (error) std::rethrow_exception(error);
  return *result;
}

inline void waitTask(QCoro::Task<void> &&task, int timeoutMs = 60000) {
  QEventLoop loop;
  bool done = false;
  std::exception_ptr error;
  test_detail::runVoidTask(std::move(task), &error, &done, &loop);
  test_detail::spin(loop, done, timeoutMs);
  if (error) std::rethrow_exception(error);
}

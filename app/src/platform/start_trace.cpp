/*
 * Prints timestamped start marks when BREVANE_START_TRACE is set; the environment is read once and
 * the answer cached.
 */
#include "platform/start_trace.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace StartTrace {

bool enabled() {
  static const bool on = std::getenv("BREVANE_START_TRACE") != nullptr;
  return on;
}

void mark(const char *name) {
  if (!enabled()) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::printf("BENCH %s %.3f\n", name, double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6);
  std::fflush(stdout);
}

void mark(const QString &name) {
  if (!enabled()) return;
  QString token = name;
  // Spaces become underscores so the name stays a single field of the "BENCH name ms" line.
  token.replace(QLatin1Char(' '), QLatin1Char('_'));
  mark(token.toUtf8().constData());
}

}  // namespace StartTrace

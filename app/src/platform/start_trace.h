#pragma once

#include <QString>

// Time marks of one start, for the benchmarks' timeline (bench/lib/timeline.py). With BREVANE_START_TRACE set,
// each mark prints "BENCH <name> <ms>" on standard output, the clock being CLOCK_MONOTONIC in milliseconds;
// otherwise a mark costs one test of a cached flag. Names carry no user data: step names and request paths.
namespace StartTrace {
bool enabled();
void mark(const char *name);
void mark(const QString &name);
}  // namespace StartTrace

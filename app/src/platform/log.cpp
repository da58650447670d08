/*
 * Writes each line to standard output (debug lines only without NDEBUG), then passes it with its
 * kind to the sink when one is set.
 */
#include "platform/log.h"

#include <cstdio>

namespace {
Log::Sink &sink() {
  static Log::Sink s;
  return s;
}

void write(const QString &line) {
  const QByteArray bytes = line.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
  std::fputc('\n', stdout);
  // Flushed after every line, so piped output is never held back.
  std::fflush(stdout);
}
}  // namespace

namespace Log {

void console(const QString &line) {
  write(line);
  if (sink()) sink()(Kind::Console, line);
}

void debug(const QString &line) {
#ifndef NDEBUG
  write(line);
#endif
  if (sink()) sink()(Kind::Debug, line);
}

void setSink(Sink s) { sink() = std::move(s); }

}  // namespace Log

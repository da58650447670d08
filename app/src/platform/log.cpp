#include "platform/log.h"

#include <cstdio>

namespace Log {

void console(const QString &line) {
  const QByteArray bytes = line.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void debug(const QString &line) {
#ifndef NDEBUG
  console(line);
#else
  Q_UNUSED(line);
#endif
}

}  // namespace Log

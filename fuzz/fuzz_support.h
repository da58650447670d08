#pragma once

// Shared by the fuzz targets: quiet Qt warnings (a malformed input is expected to be refused, not reported
// once per execution) and a check that stops the run like a crash when a property does not hold.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void quietQt() {
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtFatalMsg) {
      std::fprintf(stderr, "Qt fatal: %s\n", qPrintable(message));
      std::abort();
    }
  });
}

inline QByteArray bytes(const uint8_t *data, size_t size) {
  return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

[[noreturn]] inline void fail(const char *what, const char *file, int line) {
  std::fprintf(stderr, "fuzz property failed: %s (%s:%d)\n", what, file, line);
  std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(cond)                                \
  do {                                                  \
    if (!(cond)) fuzz::fail(#cond, __FILE__, __LINE__); \
  } while (false)

/*
 * Keeps one process-wide log state (level, timestamp flag, disabled flag and an optional output
 * file) and writes formatted lines either to that file or to stderr. open() loads a LogConfig into
 * this state; until it is called, lines at Info and above go to stderr with timestamps. write()
 * first checks the level, then builds and emits each line under a mutex so that lines from
 * different threads do not interleave.
 */
#include "engine_log.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <cstdio>

#include "engine_config.h"

namespace {
struct LogState {
  EngineLog::Level level = EngineLog::Info;
  bool timestamp = true;
  bool disabled = false;
  QFile file;
  QMutex mutex;  // relay threads log too
};

LogState &state() {
  // A function-local static, built on first use.
  static LogState s;
  return s;
}

const char *levelName(EngineLog::Level level) {
  switch (level) {
    case EngineLog::Trace:
      return "TRACE";
    case EngineLog::Debug:
      return "DEBUG";
    case EngineLog::Info:
      return "INFO";
    case EngineLog::Warn:
      return "WARN";
    case EngineLog::Error:
      return "ERROR";
    case EngineLog::Fatal:
      return "FATAL";
  }
  return "INFO";
}
}  // namespace

// Matching ignores case, and "panic" is accepted as an alias for Fatal. On an unknown name it
// returns false and leaves *level untouched.
bool EngineLog::parseLevel(const QString &name, Level *level) {
  static const QHash<QString, Level> names{{QStringLiteral("trace"), Trace}, {QStringLiteral("debug"), Debug},
                                           {QStringLiteral("info"), Info},   {QStringLiteral("warn"), Warn},
                                           {QStringLiteral("error"), Error}, {QStringLiteral("fatal"), Fatal},
                                           {QStringLiteral("panic"), Fatal}};
  const auto it = names.find(name.toLower());
  if (it == names.end()) return false;
  *level = it.value();
  return true;
}

bool EngineLog::open(const LogConfig &config, QString *error) {
  LogState &s = state();
  s.level = config.level;
  s.timestamp = config.timestamp;
  s.disabled = config.disabled;
  // When the log is disabled or output is empty, the file stays closed and write() uses stderr, or
  // nothing at all when disabled. On failure, error must be non-null; the level and flags are
  // already applied and lines fall back to stderr.
  if (s.disabled || config.output.isEmpty()) return true;
  s.file.setFileName(config.output);
  if (!s.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
    *error = QStringLiteral("cannot open log output %1: %2").arg(config.output, s.file.errorString());
    return false;
  }
  return true;
}

bool EngineLog::enabled(Level level) {
  const LogState &s = state();
  // Relies on the Level enumerators being ordered from least to most severe.
  return !s.disabled && level >= s.level;
}

void EngineLog::write(Level level, const QString &line) {
  if (!enabled(level)) return;
  LogState &s = state();
  QMutexLocker lock(&s.mutex);
  QByteArray out;
  if (s.timestamp) out += QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ';
  out += levelName(level);
  out += ' ';
  out += line.toUtf8();
  out += '\n';
  if (s.file.isOpen()) {
    s.file.write(out);
    // Each line is flushed at once, so the file stays current.
    s.file.flush();
  } else {
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stderr);
  }
}

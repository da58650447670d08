#pragma once

#include <QString>

struct LogConfig;

// The engine's log: one line per event, with a timestamp when configured, at or above the configured level,
// appended to the "output" file (standard error when no file is named). Never given secrets.
class EngineLog {
 public:
  enum Level { Trace, Debug, Info, Warn, Error, Fatal };

  // Returns false with a reason when the output file cannot be opened.
  static bool open(const LogConfig &config, QString *error);
  static bool enabled(Level level);
  static void write(Level level, const QString &line);

  static void debug(const QString &line) { write(Debug, line); }
  static void info(const QString &line) { write(Info, line); }
  static void warn(const QString &line) { write(Warn, line); }
  static void error(const QString &line) { write(Error, line); }

  static bool parseLevel(const QString &name, Level *level);
};

#pragma once

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

// The running engine as the tests see it: the marker it writes in the client's cache folder while it has the
// desktop's proxy set (the test's own XDG_CACHE_HOME), and the process id it holds.
namespace EngineMarker {

inline QString path() {
  return QDir(qEnvironmentVariable("XDG_CACHE_HOME"))
      .filePath(QStringLiteral("Brevane/brevaneVPN/engine-system-proxy.json"));
}

// The running engine's process id, or 0 without a marker.
inline qint64 pid() {
  QFile f(path());
  if (!f.open(QIODevice::ReadOnly)) return 0;
  return QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("pid")).toInteger();
}

inline bool alive(qint64 pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0; }

}  // namespace EngineMarker

#pragma once

#include <QString>

// The desktop's proxy setting (GNOME settings through gsettings on a session bus). Before changing it the
// engine saves what was there, with its own process id, to a file in the cache folder; stopping restores it,
// and so does "clear", so the next start repairs what a crashed engine left behind.
// A killed engine or a power cut would leave the desktop pointing at a proxy that is gone until the client
// starts again, so while the settings are changed an autostart entry runs "embedded_service restore-proxy" at
// the next login; that restores them only when the engine that saved them is no longer running, and every
// restore removes the entry.
class SystemProxy {
 public:
  // False, with the reason, when this desktop has no settings to change.
  static bool available(QString *why);
  // Points HTTP, HTTPS and SOCKS at host:port. Keeps settings saved by an engine that never restored them:
  // those are the user's own.
  static bool enable(const QString &host, quint16 port, QString *error);
  // Restores the saved settings. With onlyOwn, only when this process saved them: an engine being replaced
  // must not undo what its successor set.
  static bool restore(bool onlyOwn, QString *error);
  // The login-time repair: restores the saved settings unless the engine that saved them still runs.
  static bool restoreIfStale(QString *error);
  static QString stateFile();
  static QString autostartFile();
};

#pragma once

#include <QString>

// The desktop's proxy setting (GNOME settings through gsettings on a session bus). Before changing it the
// engine saves what was there to a file in the cache folder; stopping restores it, and so does "clear", so
// the next start repairs what a crashed engine left behind.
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
  static QString stateFile();
};

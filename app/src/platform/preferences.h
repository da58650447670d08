#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// The key-value preferences store: an INI file at $XDG_CONFIG_HOME/Brevane/brevaneVPN.ini.
// Every persisted value except credentials lives here.
class Preferences {
 public:
  static Preferences &instance();

  bool contains(const QString &key) const;
  void remove(const QString &key);

  QString getString(const QString &key, const QString &fallback = {}) const;
  void setString(const QString &key, const QString &value);
  bool getBool(const QString &key, bool fallback = false) const;
  void setBool(const QString &key, bool value);
  int getInt(const QString &key, int fallback = 0) const;
  void setInt(const QString &key, int value);
  QStringList getStringList(const QString &key) const;
  void setStringList(const QString &key, const QStringList &value);

  // Tests point XDG_CONFIG_HOME elsewhere and call this to reopen the file.
  void reload();
  QString fileName() const;

 private:
  Preferences();
  std::unique_ptr<QSettings> m_settings;
};

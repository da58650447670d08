/*
 * Wraps one per-user QSettings INI file named by the Brevane organization and the brevaneVPN
 * application. Every setter and remove() syncs at once, so a change is written out before the call
 * returns. Getters return the caller's fallback when the key is absent.
 */
#include "platform/preferences.h"

Preferences &Preferences::instance() {
  static Preferences prefs;
  return prefs;
}

Preferences::Preferences() { reload(); }

void Preferences::reload() {
  // Also called from the constructor, so m_settings is never null once the object exists.
  m_settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                           QStringLiteral("Brevane"), QStringLiteral("brevaneVPN"));
}

QString Preferences::fileName() const { return m_settings->fileName(); }

bool Preferences::contains(const QString &key) const { return m_settings->contains(key); }

void Preferences::remove(const QString &key) {
  m_settings->remove(key);
  m_settings->sync();
}

QString Preferences::getString(const QString &key, const QString &fallback) const {
  const QVariant v = m_settings->value(key);
  return v.isValid() ? v.toString() : fallback;
}

void Preferences::setString(const QString &key, const QString &value) {
  m_settings->setValue(key, value);
  m_settings->sync();
}

bool Preferences::getBool(const QString &key, bool fallback) const {
  const QVariant v = m_settings->value(key);
  return v.isValid() ? v.toBool() : fallback;
}

void Preferences::setBool(const QString &key, bool value) {
  m_settings->setValue(key, value);
  m_settings->sync();
}

int Preferences::getInt(const QString &key, int fallback) const {
  const QVariant v = m_settings->value(key);
  bool ok = false;
  const int n = v.toInt(&ok);
  // A stored value that does not convert to an int, such as "abc", yields the fallback rather than
  // 0.
  return ok ? n : fallback;
}

void Preferences::setInt(const QString &key, int value) {
  m_settings->setValue(key, value);
  m_settings->sync();
}

QStringList Preferences::getStringList(const QString &key) const {
  const QVariant v = m_settings->value(key);
  // An absent key gives an empty list; unlike the other getters there is no fallback parameter.
  if (!v.isValid()) return {};
  // A one-element list is written by QSettings as a plain value.
  if (v.typeId() == QMetaType::QString) return {v.toString()};
  return v.toStringList();
}

void Preferences::setStringList(const QString &key, const QStringList &value) {
  m_settings->setValue(key, value);
  m_settings->sync();
}

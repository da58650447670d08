/*
 * Keeps the system-wide switch in the preferences and the engine's reported state in memory, and
 * emits changed only when either one actually changes. showsSystemWide merges the two and prefers
 * the engine's word once it has given one.
 */
#include "tunvex/system_wide_mode.h"

#include "platform/preferences.h"

SystemWideMode *SystemWideMode::instance() {
  // Made on the first call; every later call returns the same object.
  static SystemWideMode *mode = new SystemWideMode();
  return mode;
}

const QString &SystemWideMode::preferenceKey() {
  static const QString key = QStringLiteral("systemWideMode");
  return key;
}

bool SystemWideMode::requested() const { return Preferences::instance().getBool(preferenceKey(), false); }

void SystemWideMode::setRequested(bool on) {
  // An unchanged choice writes nothing and emits nothing.
  if (on == requested()) return;
  Preferences::instance().setBool(preferenceKey(), on);
  emit changed();
}

void SystemWideMode::setEngineState(EngineState state) {
  if (state == m_state) return;
  m_state = state;
  emit changed();
}

SystemWideMode::EngineState SystemWideMode::parseEngineState(const QString &text) {
  if (text == QLatin1String("on")) return EngineState::On;
  if (text == QLatin1String("denied")) return EngineState::Denied;
  if (text == QLatin1String("failed")) return EngineState::Failed;
  return EngineState::None;
}

bool SystemWideMode::showsSystemWide() const {
  // Once the engine has answered, its word wins: Denied or Failed show false even when requested.
  // Only None falls back to the preference.
  if (m_state != EngineState::None) return m_state == EngineState::On;
  return requested();
}

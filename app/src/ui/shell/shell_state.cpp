#include "ui/shell/shell_state.h"

#include "deployment.h"

ShellState *ShellState::instance() {
  static ShellState *state = new ShellState();
  return state;
}

ShellState *ShellState::create(QQmlEngine *, QJSEngine *) {
  QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
  return instance();
}

int ShellState::signalLevel(int speedMs) {
  if (speedMs <= 0 || speedMs > 400) return 0;
  if (speedMs <= 100) return 4;
  if (speedMs <= 200) return 3;
  if (speedMs <= 300) return 2;
  return 1;
}

void ShellState::apply(const Snapshot &s) {
  m_s = s;
  emit changed();
}

QString ShellState::version() const { return QString::fromLatin1(deployment::kClientVersion); }

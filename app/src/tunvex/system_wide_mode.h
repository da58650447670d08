#pragma once

#include <QObject>
#include <QString>

// The system-wide mode: the user's choice (kept in the preferences, off by default) and what the running
// engine reported of it. The engine carries the machine's whole traffic only with network administration
// rights; without them it stays a proxy and says so ("denied"), and the client tells the user.
class SystemWideMode : public QObject {
  Q_OBJECT
 public:
  enum class EngineState { None, On, Denied, Failed };

  static SystemWideMode *instance();
  static const QString &preferenceKey();

  // The switch in the settings; applies from the next connection.
  bool requested() const;
  void setRequested(bool on);

  // What the engine of the current connection said ("capture" in its started answer); None while no engine
  // has answered or it was not asked for the mode.
  EngineState engineState() const { return m_state; }
  void setEngineState(EngineState state);
  static EngineState parseEngineState(const QString &text);

  // What the home page shows: the engine's word while connected, else what the next connection will ask.
  bool showsSystemWide() const;

 signals:
  void changed();

 private:
  using QObject::QObject;
  EngineState m_state = EngineState::None;
};

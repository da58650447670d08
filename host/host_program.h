#pragma once

#include <QObject>

#include "app_delegate.h"
#include "plugin_registry.h"

class QSocketNotifier;
class SingleInstance;

// What the program does around the library's own start-up. As soon as the application object exists:
// the single-instance check (a later start hands "show" to the running one and ends with 0) and the
// plug-in registration; from then on the main window's lifecycle. A terminate, interrupt or hang-up signal
// quits the application the orderly way, so the engine clean-up runs.
class HostProgram : public QObject {
  Q_OBJECT
 public:
  explicit HostProgram(AppDelegate::Options options = {}, QObject *parent = nullptr);
  ~HostProgram() override;

  // Arranges for a HostProgram to launch when the application object is created; a second instance ends
  // the process there, with status 0.
  static void installAtStartup(AppDelegate::Options options = {});
  // The one that installAtStartup created, once the application object exists.
  static HostProgram *current();

  // False when another instance runs: it was asked to show its window, and this process should end with 0.
  bool launch();

  AppDelegate &delegate() { return m_delegate; }
  const PluginRegistry &plugins() const { return m_plugins; }

 private:
  void watchTerminationSignals();

  AppDelegate m_delegate;
  SingleInstance *m_instance;
  PluginRegistry m_plugins;
  QSocketNotifier *m_signals = nullptr;
};

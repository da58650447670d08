#pragma once

#include <QObject>
#include <memory>

#include "app_delegate.h"
#include "plugin_registry.h"
#include "single_instance.h"

class QSocketNotifier;

// What the program does around the library's own start-up: before it, the single-instance check and the
// plug-in registration; after it, the main window's lifecycle. A terminate, interrupt or hang-up signal
// quits the application the orderly way, so the engine clean-up runs.
class HostProgram : public QObject {
  Q_OBJECT
 public:
  explicit HostProgram(AppDelegate::Options options = {}, QObject *parent = nullptr);
  ~HostProgram() override;

  // False when another instance runs: it was asked to show its window, and this process ends with 0.
  bool launch();
  // The library has made its window.
  void windowReady();

  AppDelegate &delegate() { return m_delegate; }
  const PluginRegistry &plugins() const { return m_plugins; }

 private:
  void watchTerminationSignals();

  AppDelegate m_delegate;
  SingleInstance m_instance;
  PluginRegistry m_plugins;
  QSocketNotifier *m_signals = nullptr;
};

#include "register_generated_plugins.h"

#include <QCoreApplication>

#include "platform/connectivity.h"
#include "plugin_registry.h"
#include "tunvex_plugin.h"
#include "ui/shell/tray_manager.h"

void RegisterGeneratedPlugins(PluginRegistry *registry) {
  // Services that need no native set-up on this desktop are still registered, so the order and the names
  // stay the same on every build.
  registry->registerPlugin(QStringLiteral("ConnectivityPlugin"), [] { Connectivity::instance(); });
  registry->registerPlugin(QStringLiteral("DeviceInfoPlugin"), {});
  registry->registerPlugin(QStringLiteral("FilePickerPlugin"), {});
  registry->registerPlugin(QStringLiteral("CodeScannerPlugin"), {});
  registry->registerPlugin(QStringLiteral("AppDirectoriesPlugin"), {});
  registry->registerPlugin(QStringLiteral("ScreenInfoPlugin"), {});
  // The preferences file is named after the application, which is named only after the plug-ins are in:
  // it opens on first use.
  registry->registerPlugin(QStringLiteral("PreferencesPlugin"), {});
  registry->registerPlugin(QStringLiteral("TrayPlugin"), [] { TrayManager::instance(); });
  registry->registerPlugin(QStringLiteral("UrlOpenerPlugin"), {});
  registry->registerPlugin(QStringLiteral("WindowManagerPlugin"), {});
  registry->registerPlugin(QStringLiteral("TunvexPlugin"),
                           [] { TunvexPlugin::registerWith(QCoreApplication::applicationDirPath()); });
}

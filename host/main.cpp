#include "host_program.h"
#include "plugin_folder.h"
#include "ui/startup/app_main.h"

int main(int argc, char *argv[]) {
  // Qt's plug-ins from the program's own folder (only the picture formats it reads), before Qt looks for any.
  PluginFolder::install();
  // Single instance, plug-ins and the window's lifecycle, set up as soon as the application object exists.
  HostProgram::installAtStartup();
  return appMain(argc, argv);
}

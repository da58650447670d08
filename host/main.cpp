#include "host_program.h"
#include "ui/startup/app_main.h"

int main(int argc, char *argv[]) {
  // Single instance, plug-ins and the window's lifecycle, set up as soon as the application object exists.
  HostProgram::installAtStartup();
  return appMain(argc, argv);
}

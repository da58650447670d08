#include "ui/startup/app_main.h"

#include <QApplication>
#include <QQmlApplicationEngine>

#include "platform/start_trace.h"
#include "tunvex/tunvex.h"
#include "ui/startup/startup.h"
#include "ui/wiring.h"

int appMain(int argc, char **argv) {
  // Step 1: the toolkit binding. The tray needs QApplication rather than QGuiApplication.
  StartTrace::mark("main");
  Startup::prepareEnvironment();
  QApplication app(argc, argv);
  StartTrace::mark("application");
  Startup::configureApplication();
  wireApplication();
  StartTrace::mark("wired");

  Startup::Options options;
  options.arguments = QCoreApplication::arguments();
  // An engine left running by an earlier run (or a crash) is stopped once the window is up; an engine start
  // waits for that.
  Startup::setEngineCleanup([]() -> QCoro::Task<void> { co_await Tunvex::clean(); });
  int code = 0;
  {
    Startup startup(options);
    QQmlApplicationEngine engine;
    // The clean-up of step 5 may wait on a child process; the sequence runs its own loop until it ends.
    code = QCoro::waitFor(startup.run(engine));
    if (code == 0 && startup.uiStarted()) code = app.exec();
    // The engine and its windows go here, before the end of the run below and the application object.
  }
  shutDownApplication();
  return code;
}

#include "ui/startup/app_main.h"

#include <QApplication>
#include <QQmlApplicationEngine>

#include "tunvex/tunvex.h"
#include "ui/startup/startup.h"
#include "ui/wiring.h"

int appMain(int argc, char **argv) {
  // Step 1: the toolkit binding. The tray needs QApplication rather than QGuiApplication.
  Startup::prepareEnvironment();
  QApplication app(argc, argv);
  Startup::configureApplication();
  wireApplication();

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

// The host's lifecycle around a bare window, for tests: the engine clean-up runs the program named by
// BREVANE_TEST_KILL_PROGRAM (never the real one), the window's visibility is reported on standard output,
// and standard input takes "close" (the window's close button).
#include <unistd.h>

#include <QApplication>
#include <QRasterWindow>
#include <QSocketNotifier>
#include <cstdio>

#include "host_program.h"
#include "platform/method_channel.h"
#include "platform/window_manager.h"

namespace {
void say(const QString &line) {
  std::fprintf(stdout, "%s\n", qPrintable(line));
  std::fflush(stdout);
}
}  // namespace

int main(int argc, char *argv[]) {
  AppDelegate::Options options;
  options.killProgram = qEnvironmentVariable("BREVANE_TEST_KILL_PROGRAM");
  options.killArguments = {QStringLiteral("-TERM"), QStringLiteral("embedded_service")};
  // As the program does: the host launches inside the application object's construction; a second
  // instance never gets past it.
  HostProgram::installAtStartup(options);
  QApplication app(argc, argv);
  HostProgram &host = *HostProgram::current();
  QRasterWindow window;
  window.setObjectName(QStringLiteral("mainWindow"));
  window.resize(320, 200);
  QObject::connect(&window, &QWindow::visibleChanged,
                   [](bool v) { say(QStringLiteral("visible %1").arg(int(v))); });
  window.show();
  WindowManager::instance().attach(&window);

  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[256];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
      input.setEnabled(false);
      return;
    }
    if (QByteArray(buffer, int(n)).contains("close")) window.close();
  });
  say(QStringLiteral("plugins %1").arg(host.plugins().registrarNames().join(QLatin1Char(','))));
  say(QStringLiteral("tunvex channel %1").arg(int(MethodChannel::hasHandler(QStringLiteral("tunvex")))));
  say(QStringLiteral("ready"));
  const int status = app.exec();
  say(QStringLiteral("exit %1").arg(status));
  return status;
}

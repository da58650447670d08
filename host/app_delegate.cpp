#include "app_delegate.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QProcess>
#include <cstdio>

#include "platform/window_manager.h"
#include "tunvex/proc.h"

AppDelegate::AppDelegate(Options options, QObject *parent) : QObject(parent), m_options(std::move(options)) {
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) applicationDidBecomeActive();
  });
  connect(qGuiApp, &QCoreApplication::aboutToQuit, this, &AppDelegate::applicationWillTerminate);
}

QWindow *AppDelegate::mainWindow() const {
  if (QWindow *w = WindowManager::instance().window()) return w;
  for (QWindow *w : QGuiApplication::topLevelWindows()) {
    if (w->objectName() == QLatin1String("mainWindow")) return w;
  }
  return nullptr;
}

void AppDelegate::applicationDidFinishLaunching() {
  QGuiApplication::setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
  // The window does not exist yet when the program launches; watching the application catches its close
  // button whenever the library creates it.
  qGuiApp->installEventFilter(this);
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows) {
  if (hasVisibleWindows) return true;
  for (QWindow *w : QGuiApplication::topLevelWindows()) {
    // Only real windows come back; pop-up menus and tool tips are shown by their owners.
    if (w->transientParent() || w->flags().testFlag(Qt::Popup) || w->flags().testFlag(Qt::ToolTip)) continue;
    w->show();
    w->raise();
    w->requestActivate();
  }
  return true;
}

void AppDelegate::applicationDidBecomeActive() {
  QWindow *main = mainWindow();
  if (!main) return;
  // On Linux the tray menu's own pop-up activates the application too; that is no request for the window.
  const QWindow *focus = QGuiApplication::focusWindow();
  if (focus && focus != main && (focus->flags() & Qt::Popup) == Qt::Popup) return;
  main->show();
  main->raise();
  main->requestActivate();
}

void AppDelegate::applicationWillTerminate() { killAllEmbeddedService(); }

void AppDelegate::windowWillClose(QWindow *window) {
  if (window) window->hide();
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::Close && watched->isWindowType() && watched == mainWindow()) {
    event->ignore();
    windowWillClose(static_cast<QWindow *>(watched));
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void AppDelegate::killAllEmbeddedService() {
  QProcess kill;
  // killall's complaint that no engine runs is the normal case at quit, not something to print.
  kill.setProcessChannelMode(QProcess::ForwardedOutputChannel);
  kill.setStandardErrorFile(QProcess::nullDevice());
  kill.start(m_options.killProgram, m_options.killArguments);
  if (!kill.waitForStarted()) {
    std::fprintf(stdout, "Kill all embedded service: %s\n", qPrintable(kill.errorString()));
    std::fflush(stdout);
  } else {
    // A non-zero status means no engine was running: nothing to report.
    kill.waitForFinished(-1);
  }
  // The configuration folder of a connection made in the last 10 seconds would outlive the client.
  Proc::removeConfigDirectories();
}

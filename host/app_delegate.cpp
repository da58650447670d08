#include "app_delegate.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QProcess>
#include <cstdio>

AppDelegate::AppDelegate(Options options, QObject *parent) : QObject(parent), m_options(std::move(options)) {
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) applicationDidBecomeActive();
  });
  connect(qGuiApp, &QCoreApplication::aboutToQuit, this, &AppDelegate::applicationWillTerminate);
}

void AppDelegate::applicationDidFinishLaunching() {
  QGuiApplication::setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
  QWindow *first = nullptr;
  for (QWindow *w : QGuiApplication::topLevelWindows()) {
    if (w->objectName() == QLatin1String("mainWindow")) first = w;
  }
  if (!first && !QGuiApplication::topLevelWindows().isEmpty()) first = QGuiApplication::topLevelWindows().first();
  if (!first) return;
  m_mainWindow = first;
  first->installEventFilter(this);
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
  if (!m_mainWindow) return;
  // On Linux the tray menu's own pop-up activates the application too; that is no request for the window.
  const QWindow *focus = QGuiApplication::focusWindow();
  if (focus && focus != m_mainWindow && (focus->flags() & Qt::Popup) == Qt::Popup) return;
  m_mainWindow->show();
  m_mainWindow->raise();
  m_mainWindow->requestActivate();
}

void AppDelegate::applicationWillTerminate() { killAllEmbeddedService(); }

void AppDelegate::windowWillClose(QWindow *window) {
  if (window) window->hide();
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::Close && watched == m_mainWindow) {
    event->ignore();
    windowWillClose(m_mainWindow);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void AppDelegate::killAllEmbeddedService() {
  QProcess kill;
  kill.setProcessChannelMode(QProcess::ForwardedChannels);
  kill.start(m_options.killProgram, m_options.killArguments);
  if (!kill.waitForStarted()) {
    std::fprintf(stdout, "Kill all embedded service: %s\n", qPrintable(kill.errorString()));
    std::fflush(stdout);
    return;
  }
  // A non-zero status means no engine was running: nothing to report.
  kill.waitForFinished(-1);
}

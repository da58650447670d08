/*
 * Routes the start-up screens onward. When a screen reports itself shown, the installed handler
 * for that screen takes over; with none installed, the screen's next route is posted to the event
 * loop. Both handlers live in function-local statics, so they can be installed before or after the
 * singleton is created.
 */
#include "ui/startup/startup_flow.h"

#include <QPointer>
#include <QTimer>

#include "ui/components/url_launcher.h"
#include "ui/router.h"

namespace {
StartupFlow::Handler &detectHandler() {
  static StartupFlow::Handler handler;
  return handler;
}
StartupFlow::Handler &loaderHandler() {
  static StartupFlow::Handler handler;
  return handler;
}

void moveOnLater(QObject *screen, const QString &route, bool replacing) {
  QPointer<QObject> guard(screen);
  // A zero-delay single shot runs on a later pass of the event loop, not during the screen's own
  // call. The guard drops the route change if the screen was destroyed in the meantime.
  QTimer::singleShot(0, StartupFlow::instance(), [guard, route, replacing] {
    if (!guard) return;
    // Replacing is used for the detection screen, so it is not kept in the history; the loader's
    // move to "/home" pushes a route.
    replacing ? Router::instance()->replace(route) : Router::instance()->go(route);
  });
}
}  // namespace

StartupFlow *StartupFlow::instance() {
  static StartupFlow *flow = new StartupFlow();
  return flow;
}

StartupFlow *StartupFlow::create(QQmlEngine *, QJSEngine *) {
  // C++ ownership keeps the QML engine from deleting the shared singleton that C++ code also uses.
  QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
  return instance();
}

void StartupFlow::setApiDetectHandler(Handler handler) { detectHandler() = std::move(handler); }
void StartupFlow::setAppLoaderHandler(Handler handler) { loaderHandler() = std::move(handler); }

void StartupFlow::apiDetectShown(QObject *screen) {
  if (detectHandler()) {
    detectHandler()(screen);
    return;
  }
  moveOnLater(screen, QStringLiteral("/app_loader"), true);
}

void StartupFlow::appLoaderShown(QObject *screen) {
  if (loaderHandler()) {
    loaderHandler()(screen);
    return;
  }
  moveOnLater(screen, QStringLiteral("/home"), false);
}

void StartupFlow::restart() { Router::instance()->replace(QStringLiteral("/api_detect")); }

void StartupFlow::visitWebsite() { UrlLauncher::instance()->openUrl(UrlLauncher::websiteTarget()); }

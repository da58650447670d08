/*
 * Shared setup for QML screen tests that run against a LocalService. The service starts with the
 * language preference set to zh, and any failure aborts the run. Each engine is wired like the
 * application and given the service as "Service" plus a support object under a chosen name.
 * Screenshots and single pixels are grabbed from an item's window.
 */
#include "screen_test.h"

#include <QDir>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "platform/preferences.h"
#include "ui/bindings/store_bindings.h"
#include "ui/wiring.h"

namespace ScreenTest {

void startService(LocalService &service) {
  Preferences::instance().setString(QStringLiteral("lang"), QStringLiteral("zh"));
  QString error;
  // qFatal ends the whole test run, so no screen test runs without a service.
  if (!service.start(&error)) qFatal("%s", qPrintable(error));
}

void prepareEngine(QQmlEngine *engine, const QList<QPair<QString, QObject *>> &objects) {
  wireApplication();
  engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
  QmlBindings::followLanguage(engine);
  for (const auto &[name, object] : objects) engine->rootContext()->setContextProperty(name, object);
}

QString screenshotDir(const QString &sub) {
  QString dir =
      qEnvironmentVariable("BREVANE_BUILD_DIR", QStringLiteral(".")) + QStringLiteral("/screenshots");
  if (!sub.isEmpty()) dir += QLatin1Char('/') + sub;
  QDir().mkpath(dir);
  return dir;
}

bool grabWindow(const QQuickItem *item, const QString &dir, const QString &name) {
  if (!item || !item->window()) return false;
  return item->window()->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QString windowPixel(const QQuickItem *item, QPointF windowPoint) {
  if (!item || !item->window()) return {};
  // Returns the pixel as a "#rrggbb" name; an item without a window gives "".
  return item->window()->grabWindow().pixelColor(windowPoint.toPoint()).name();
}

}  // namespace ScreenTest

void ServiceScreenSetup::applicationAvailable() {
  ScreenTest::startService(m_service);
  // Called only after the service has started.
  started();
}

void ServiceScreenSetup::qmlEngineAvailable(QQmlEngine *engine) {
  ScreenTest::prepareEngine(engine,
                            {{m_supportName, supportObject()}, {QStringLiteral("Service"), &m_service}});
}

void ServiceScreenSetup::cleanupTestCase() { shutDownApplication(); }

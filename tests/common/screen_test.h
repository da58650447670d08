#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointF>
#include <QString>

#include "local_service.h"

class QQmlEngine;
class QQuickItem;

// What the screen tests' set-up programs share: the local service started before the first window, the QML
// engine prepared as the program prepares its own, and the window grabs the test files ask for.
namespace ScreenTest {

// The texts in Chinese to begin with, and `service` running; the run stops, saying why, when it cannot start.
void startService(LocalService &service);

// The application wired, its QML module, texts that follow the language, and `objects` under their names
// for the test files.
void prepareEngine(QQmlEngine *engine, const QList<QPair<QString, QObject *>> &objects);

// <build>/screenshots, or the folder `sub` in it; made when missing.
QString screenshotDir(const QString &sub = {});

// Saves the window that shows `item` as `dir`/`name`.png; false when it has none or the file is not written.
bool grabWindow(const QQuickItem *item, const QString &dir, const QString &name);

// The colour drawn at `windowPoint` of the window that shows `item`, as "#rrggbb"; "" when it has none.
QString windowPixel(const QQuickItem *item, QPointF windowPoint);

}  // namespace ScreenTest

// The set-up object of a screen test program against the local service (QUICK_TEST_MAIN_WITH_SETUP): the
// service started before the first window, the engine prepared with the program's support object under its
// name and the service as `Service`, and the run ended as the program's is. A program adds what it hooks
// before the first window in started().
class ServiceScreenSetup : public QObject {
  Q_OBJECT
 public:
  explicit ServiceScreenSetup(QString supportName) : m_supportName(std::move(supportName)) {}

 public slots:
  void applicationAvailable();
  void qmlEngineAvailable(QQmlEngine *engine);
  // Called once every test file's engine and window are gone.
  void cleanupTestCase();

 protected:
  virtual void started() {}
  virtual QObject *supportObject() = 0;
  LocalService m_service;

 private:
  QString m_supportName;
};

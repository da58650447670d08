#include <QQmlEngine>
#include <QtQuickTest>

#include "ui/wiring.h"

// Gives every Qt Quick Test the application's QML module from the library's resources, wired as the
// program wires it.
class Setup : public QObject {
  Q_OBJECT
 public slots:
  // Called once every test file's engine and window are gone: the run ends as the program's does.
  void cleanupTestCase() { shutDownApplication(); }
  void qmlEngineAvailable(QQmlEngine *engine) {
    wireApplication();
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
  }
};

QUICK_TEST_MAIN_WITH_SETUP(brevane_qml, Setup)

#include "qml_test_main.moc"

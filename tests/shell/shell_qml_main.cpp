#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include "shell_fake.h"
#include "ui/wiring.h"

// The shell's screen tests: the application's QML module, and the fake stores and operations as ShellFake.
class Setup : public QObject {
  Q_OBJECT
 public slots:
  // Called once every test file's engine and window are gone: the run ends as the program's does.
  void cleanupTestCase() { shutDownApplication(); }
  void qmlEngineAvailable(QQmlEngine *engine) {
    wireApplication();
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine->rootContext()->setContextProperty(QStringLiteral("ShellFake"), new ShellFake(engine));
  }
};

QUICK_TEST_MAIN_WITH_SETUP(shell_qml, Setup)

#include "shell_qml_main.moc"

/*
 * Sets up the Quick Test run for the node screen QML tests: before any engine exists it sets the
 * application font and the stored language and creates the support object, then wires each test
 * file's engine to the application and exposes that object as NodesTest.
 */
#include <QFont>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include "nodes_test_support.h"
#include "platform/preferences.h"
#include "store/locale_provider.h"
#include "ui/bindings/store_bindings.h"
#include "ui/wiring.h"

class Setup : public QObject {
  Q_OBJECT
 public slots:
  // Called once every test file's engine and window are gone: the run ends as the program's does.
  void cleanupTestCase() { shutDownApplication(); }
  void applicationAvailable() {
    QGuiApplication::setFont(QFont(QStringLiteral("Alibaba PuHuiTi")));
    Preferences::instance().setString(QStringLiteral("lang"), QStringLiteral("zh"));
    m_support = new NodesTestSupport(this);
  }
  // Runs once for each test file's engine, so the wiring, import path, language binding and
  // context property are set again for every engine.
  void qmlEngineAvailable(QQmlEngine *engine) {
    wireApplication();
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QmlBindings::followLanguage(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("NodesTest"), m_support);
  }

 private:
  NodesTestSupport *m_support = nullptr;
};

QUICK_TEST_MAIN_WITH_SETUP(brevane_nodes_qml, Setup)

#include "nodes_qml_main.moc"

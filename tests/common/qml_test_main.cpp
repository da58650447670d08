#include <QQmlEngine>
#include <QtQuickTest>

// Gives every Qt Quick Test the application's QML module from the library's resources.
class Setup : public QObject {
  Q_OBJECT
 public slots:
  void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
};

QUICK_TEST_MAIN_WITH_SETUP(brevane_qml, Setup)

#include "qml_test_main.moc"

#include <QApplication>
#include <QQmlApplicationEngine>

#include "envs/envs.h"

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QQmlApplicationEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  Envs::apiEndpointList();
  engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Brevane/Main.qml")));
  if (engine.rootObjects().isEmpty()) return 1;
  return app.exec();
}

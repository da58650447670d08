#include <QApplication>
#include <QQmlApplicationEngine>

#include "envs/envs.h"
#include "host_program.h"

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  HostProgram host;
  if (!host.launch()) return 0;
  QQmlApplicationEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  Envs::apiEndpointList();
  engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Brevane/Main.qml")));
  if (engine.rootObjects().isEmpty()) return 1;
  host.windowReady();
  return app.exec();
}

// The baseline of the client's start-up and memory rows: a Qt Quick Controls window of the client's size,
// built with the same Qt and the same build type, and nothing else. Like the client under
// BREVANE_BENCH_PROBE, it prints "BENCH first-frame <CLOCK_MONOTONIC ms>" once its first frame is shown.
#include <time.h>

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>
#include <cstdio>

int main(int argc, char *argv[]) {
  QGuiApplication app(argc, argv);
  QQmlApplicationEngine engine;
  engine.load(QUrl(QStringLiteral("qrc:/bare/Bare.qml")));
  if (engine.rootObjects().isEmpty()) return 1;
  auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
  if (!window) return 1;
  auto *once = new QMetaObject::Connection;
  *once = QObject::connect(
      window, &QQuickWindow::frameSwapped, window,
      [once] {
        QObject::disconnect(*once);
        delete once;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("BENCH first-frame %.3f\n", double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6);
        std::fflush(stdout);
      },
      Qt::DirectConnection);
  return app.exec();
}

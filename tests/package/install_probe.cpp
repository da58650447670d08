// Loaded with LD_PRELOAD into the installed program by tst_install. Once the home page shows, it signs in
// with the account named in BREVANE_PROBE_ACCOUNT / BREVANE_PROBE_PASSWORD through the program's own sign-in
// controller, then presses the home page's connect control. Each step is one line on standard error.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>

namespace {

void say(const QString &line) {
  std::fprintf(stderr, "install-probe: %s\n", qPrintable(line));
  std::fflush(stderr);
}

QQuickItem *findItem(QQuickItem *item, const QString &name) {
  if (!item) return nullptr;
  if (item->objectName() == name) return item;
  for (QQuickItem *child : item->childItems()) {
    if (QQuickItem *found = findItem(child, name)) return found;
  }
  return nullptr;
}

QQuickItem *visibleItem(const QString &name) {
  for (QWindow *w : QGuiApplication::topLevelWindows()) {
    auto *quick = qobject_cast<QQuickWindow *>(w);
    if (!quick) continue;
    QQuickItem *item = findItem(quick->contentItem(), name);
    if (item && item->isVisible()) return item;
  }
  return nullptr;
}

void start() {
  // The program's children (the engine, killall, ping) run without the probe.
  qunsetenv("LD_PRELOAD");
  if (qEnvironmentVariableIsEmpty("BREVANE_PROBE_ACCOUNT")) return;
  if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return;
  auto *timer = new QTimer(QCoreApplication::instance());
  auto step = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, step] {
    if (*step == 0) {
      QQuickItem *home = visibleItem(QStringLiteral("homePC"));
      if (!home) return;
      say(QStringLiteral("home"));
      QQmlEngine *engine = qmlEngine(home);
      QQmlComponent component(engine);
      component.setData("import Brevane\nLoginController {}\n",
                        QUrl(QStringLiteral("qrc:/install_probe.qml")));
      QObject *login = component.create();
      if (!login) {
        say(QStringLiteral("no sign-in controller: ") + component.errorString());
        timer->stop();
        return;
      }
      login->setParent(timer);
      login->setProperty("account", qEnvironmentVariable("BREVANE_PROBE_ACCOUNT"));
      login->setProperty("password", qEnvironmentVariable("BREVANE_PROBE_PASSWORD"));
      QObject::connect(login, SIGNAL(finished()), timer, SLOT(start()));
      *step = 1;
      timer->stop();
      // finished() restarts the timer: the next tick presses the control.
      QObject::connect(login, SIGNAL(finished()), login, SLOT(deleteLater()));
      QMetaObject::invokeMethod(login, "submit");
      return;
    }
    if (*step == 1) {
      say(QStringLiteral("signed in"));
      *step = 2;
    }
    if (*step == 2) {
      QQuickItem *control = visibleItem(QStringLiteral("connectControl"));
      if (!control || !control->isEnabled()) return;
      say(QStringLiteral("connect pressed"));
      QMetaObject::invokeMethod(control, "clicked");
      *step = 3;
      timer->stop();
    }
  });
  timer->start(250);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(start)

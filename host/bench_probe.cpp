#include "bench_probe.h"

#include <time.h>

#include <QCoreApplication>
#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>

#include "platform/method_channel.h"
#include "store/user_info_provider.h"
#include "tunvex/config.h"

namespace {
constexpr int kPollMs = 5;

// The coroutine takes its values by copy: it may outlive the handler's arguments.
QCoro::Task<QVariant> locate(QString engine, QString method) {
  if (method != QLatin1String("esp")) MethodChannel::notImplemented(QStringLiteral("tunvex"), method);
  co_return QVariant(engine);
}
}

void BenchProbe::installFromEnvironment(QObject *parent) {
  const QByteArray mode = qgetenv("BREVANE_BENCH_PROBE");
  if (mode.isEmpty()) return;
  useBenchEngine();
  new BenchProbe(mode == "connect", parent);
}

void BenchProbe::useBenchEngine() {
  // A control port of the row's choosing, so that an engine of another checkout holding the deployment's port
  // does not answer for ours.
  bool portOk = false;
  const uint port = qEnvironmentVariable("BREVANE_BENCH_CONTROL_PORT").toUInt(&portOk);
  if (portOk && port > 0 && port <= 65535) Config::setControlPort(quint16(port));
  // A copy of the engine under another file name: every start and every test on the machine stops engines by
  // their name, which would end the row's connection from outside. Answers the locator's channel in place of
  // the plug-in registered before the probe.
  const QString engine = qEnvironmentVariable("BREVANE_BENCH_ENGINE");
  if (engine.isEmpty()) return;
  MethodChannel::setMethodCallHandler(QStringLiteral("tunvex"),
                                      [engine](const QString &method, const QVariant &) {
                                        return locate(engine, method);
                                      });
}

BenchProbe::BenchProbe(bool connect, QObject *parent)
    : QObject(parent), m_connect(connect), m_timer(new QTimer(this)) {
  m_timer->setInterval(kPollMs);
  QObject::connect(m_timer, &QTimer::timeout, this, &BenchProbe::poll);
  qApp->installEventFilter(this);
}

void BenchProbe::mark(const char *name) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::printf("BENCH %s %.3f\n", name, double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6);
  std::fflush(stdout);
}

bool BenchProbe::eventFilter(QObject *watched, QEvent *event) {
  // The window is shown before its first frame is rendered: hook the frame there.
  if (!m_window && event->type() == QEvent::Show && watched->objectName() == QLatin1String("mainWindow")) {
    if (auto *window = qobject_cast<QQuickWindow *>(watched)) {
      m_window = window;
      qApp->removeEventFilter(this);
      // Emitted on the render thread; only the first one counts.
      auto *once = new QMetaObject::Connection;
      *once = QObject::connect(
          window, &QQuickWindow::frameSwapped, this,
          [once] {
            QObject::disconnect(*once);
            delete once;
            mark("first-frame");
          },
          Qt::DirectConnection);
      m_timer->start();
    }
  }
  return QObject::eventFilter(watched, event);
}

void BenchProbe::poll() {
  if (!m_window) return m_timer->stop();
  if (!m_pressed) {
    auto *list = m_window->findChild<QQuickItem *>(QStringLiteral("homeNodeList"));
    const UserInfoProvider *user = UserInfoProvider::instance();
    if (!list || !list->isVisible() || list->property("count").toInt() <= 0) return;
    mark(user && user->isLogin() ? "home" : "home-signed-out");
    if (!m_connect) return m_timer->stop();
    auto *button = m_window->findChild<QObject *>(QStringLiteral("connectControl"));
    if (!button) return m_timer->stop();
    // Qt Quick Controls of Qt 6.4 have no invokable click(): the button's clicked signal runs its handler.
    const bool canClick = button->metaObject()->indexOfMethod("click()") >= 0;
    m_pressed = QMetaObject::invokeMethod(button, canClick ? "click" : "clicked");
    if (!m_pressed) m_timer->stop();
    return;
  }
  auto *home = m_window->findChild<QObject *>(QStringLiteral("homePC"));
  if (home && home->property("connected").toBool() && !home->property("busy").toBool()) {
    mark("connected");
    m_timer->stop();
  }
}

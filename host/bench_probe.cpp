#include "bench_probe.h"

#include <time.h>

#include <QCoreApplication>
#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>

#include "store/user_info_provider.h"

namespace {
constexpr int kPollMs = 5;
}

void BenchProbe::installFromEnvironment(QObject *parent) {
  const QByteArray mode = qgetenv("BREVANE_BENCH_PROBE");
  if (mode.isEmpty()) return;
  new BenchProbe(mode == "connect", parent);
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
    m_pressed = QMetaObject::invokeMethod(button, "click");
    if (!m_pressed) m_timer->stop();
    return;
  }
  auto *home = m_window->findChild<QObject *>(QStringLiteral("homePC"));
  if (home && home->property("connected").toBool() && !home->property("busy").toBool()) {
    mark("connected");
    m_timer->stop();
  }
}

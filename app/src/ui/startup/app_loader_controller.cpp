#include "ui/startup/app_loader_controller.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include "api/mode/node_api.h"
#include "platform/start_trace.h"
#include "store/app_config.h"
#include "store/app_version_data.h"
#include "store/installed_provider.h"
#include "store/node_provider.h"
#include "store/user_info_provider.h"
#include "utils/ui_port.h"

void AppLoaderController::start() {
  if (m_started) return;
  m_started = true;
  StartTrace::mark("loader-start");
  getConfig();
  run();
}

QCoro::Task<void> AppLoaderController::run() {
  QPointer<AppLoaderController> self(this);
  m_loading = true;
  emit changed();
  // The three loads run side by side; each ends (well or not) before the shell is shown.
  auto version = AppVersionData::instance()->init();
  auto session = UserInfoProvider::instance()->init();
  auto installed = InstalledProvider::instance()->init();
  co_await version;
  co_await session;
  co_await installed;
  StartTrace::mark("loader-loads-done");
  if (!self) co_return;
  // Home is built after the current frame and once the node store's catalogue request is out: building the
  // shell holds this thread for a while, and each answer of the store's start (its region, then the
  // catalogue) needs a turn of it; asked before, the catalogue's wait overlaps the building. Bounded, so a
  // slow region lookup or a window that draws nothing delays home by kHomeWaitLimitMs at most.
  m_waitingForCatalogue = true;
  connect(NodeProvider::instance(), &NodeProvider::catalogueRequested, this,
          [this] { homeConditionMet(m_waitingForCatalogue); }, Qt::SingleShotConnection);
  initNodes();
  m_loading = false;
  emit changed();
  m_waitingForFrame = true;
  QQuickItem *screen = qobject_cast<QQuickItem *>(parent());
  QQuickWindow *window = screen ? screen->window() : nullptr;
  if (window && window->isExposed()) {
    // Reported from the render thread, so queued here.
    connect(window, &QQuickWindow::frameSwapped, this, [this] { homeConditionMet(m_waitingForFrame); },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    window->update();
  } else {
    // No frame is drawn for a window that cannot be seen: the next turn of the event loop.
    QTimer::singleShot(0, this, [this] { homeConditionMet(m_waitingForFrame); });
  }
  QTimer::singleShot(kHomeWaitLimitMs, this, [this] { goHome(); });
}

void AppLoaderController::homeConditionMet(bool &waiting) {
  waiting = false;
  if (!m_waitingForFrame && !m_waitingForCatalogue) goHome();
}

void AppLoaderController::goHome() {
  if (m_wentHome) return;
  m_wentHome = true;
  StartTrace::mark("loader-go-home");
  UiPort::instance()->replace(QStringLiteral("/home"));
  emit finished();
}

QCoro::Task<void> AppLoaderController::initNodes() {
  NodeProvider *np = NodeProvider::instance();
  const int leftover = co_await np->init();
  if (leftover == 0) co_return;
  // The previous run ended while connected (killed, crashed). The service hears of it once: a delivered
  // report forgets the node, a failed one is tried again at the next start.
  const auto answer = co_await NodeApi::postDevicDisconnect(leftover);
  if (answer.ok() && !np->isOn() && np->connectNodeId() == leftover) np->setConnectNodeId(0);
}

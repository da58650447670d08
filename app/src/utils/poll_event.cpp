/*
 * Polls the service on a repeating timer and acts on forced-disconnect events. createPollEvent
 * replaces any existing timer, so only one poll runs at a time. Each tick fires an asynchronous
 * request whose answer goes to handle. handle stops the link, closes the poll and shows a notice,
 * and only for the two known event types.
 */
#include "utils/poll_event.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include "api/basic/public_api.h"
#include "api/http.h"
#include "store/node_provider.h"
#include "utils/ui_port.h"

namespace {

// A null pointer means no poll is running; isPolling reads exactly this.
QTimer *&pollEventTimer() {
  static QTimer *timer = nullptr;
  return timer;
}

// The interval is read only in createPollEvent, so setInterval affects the next poll, not the
// running one.
int &interval() {
  static int ms = 10000;
  return ms;
}

void tick() {
  // Ticks only start a request; answers are handled whenever they arrive.
  PublicApi::getPollEvent([](const PollEventType &event) { PollEvent::handle(event); });
}

}  // namespace

void PollEvent::setInterval(int ms) { interval() = ms; }

bool PollEvent::isPolling() { return pollEventTimer() != nullptr; }

void PollEvent::createPollEvent() {
  closePollEvent();
  auto *timer = new QTimer();
  timer->setInterval(interval());
  QObject::connect(timer, &QTimer::timeout, timer, &tick);
  timer->start();
  pollEventTimer() = timer;
}

void PollEvent::closePollEvent() {
  if (QTimer *timer = pollEventTimer()) {
    timer->stop();
    // deleteLater leaves the actual deletion to the event loop, so closing from within a poll
    // callback does not delete the timer mid-call.
    timer->deleteLater();
    pollEventTimer() = nullptr;
  }
}

void PollEvent::handle(const PollEventType &event) {
  QString notice;
  if (event.type == QLatin1String("connectForceOffline")) {
    notice = QCoreApplication::translate("PollEvent", "连接被断开（强制断开）");
  } else if (event.type == QLatin1String("outOfTrafficDisconnect")) {
    notice = QCoreApplication::translate("PollEvent", "连接被断开（流量已耗尽）");
  } else {
    // Unknown types return before anything is stopped.
    return;
  }
  // Each step runs even when the one before it failed.
  Http::tryRun([] { NodeProvider::callStopLink(); });
  Http::tryRun([] { closePollEvent(); });
  Http::tryRun([&notice] { UiPort::instance()->notice(notice, 2000); });
}

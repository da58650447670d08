#include "utils/connect_v.h"

#include <qcoro/qcorotimer.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <exception>

#include "api/mode/node_config_api.h"
#include "platform/log.h"
#include "sbox/sbox.h"
#include "store/node_provider.h"
#include "tunvex/system_wide_mode.h"
#include "utils/check_token.h"
#include "utils/poll_event.h"
#include "utils/ui_port.h"

namespace {

std::chrono::milliseconds &startedTimeout() {
  static std::chrono::milliseconds limit{20000};
  return limit;
}

// How often a connect asks the engine whether it started. A request on loopback costs well under a
// millisecond and the engine is up some tens of milliseconds after its launch, so a long pause here would be
// most of the connect's time.
constexpr std::chrono::milliseconds kStartedPollInterval{20};

std::chrono::milliseconds &retryPause() {
  static std::chrono::milliseconds pause{1000};
  return pause;
}

QString errorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception &e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

}  // namespace

namespace ConnectSteps {

void setStartedTimeout(std::chrono::milliseconds limit) { startedTimeout() = limit; }
void setRetryPause(std::chrono::milliseconds pause) { retryPause() = pause; }

QCoro::Task<void> _start(int nodeId) {
  NodeProvider *np = NodeProvider::instance();
  const QString region = np->country().isoA2.toLower();
  Model<AppConfigContentType> answer;
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (attempt > 0) co_await QCoro::sleepFor(retryPause());
    answer = co_await NodeConfigApi::getNodeConfig(nodeId, region);
    if (answer.ok()) break;
  }
  if (!answer.ok()) {
    UiPort::instance()->toast(answer.msg.isEmpty() ? QCoreApplication::translate("ConnectV", "节点异常 ") +
                                                         QString::number(answer.code)
                                                   : answer.msg);
    np->setConnectionState(NodeProvider::Disconnected);
    co_return;
  }

  std::exception_ptr failure;
  try {
    co_await Sbox::startService(answer.data.appConfigContent, np->globalAgent(), np->country().isoA2,
                                answer.data.rulesetUrlPrefix);
    // The engine answers "not started" until its tunnel is up; an engine that never comes up must not keep
    // the control busy for ever.
    QElapsedTimer waited;
    waited.start();
    bool started = co_await Sbox::serviceStarted();
    while (!started && waited.elapsed() < startedTimeout().count()) {
      co_await QCoro::sleepFor(kStartedPollInterval);
      started = co_await Sbox::serviceStarted();
    }
    if (!started) {
      co_await Sbox::stopService();
      UiPort::instance()->toast(QCoreApplication::translate("ConnectV", "引擎启动超时，请重试"));
      np->setConnectionState(NodeProvider::Disconnected);
      co_return;
    }
    // The engine stays a proxy when it cannot carry the whole machine; the user learns why.
    const SystemWideMode::EngineState mode = SystemWideMode::instance()->engineState();
    if (mode == SystemWideMode::EngineState::Denied)
      UiPort::instance()->toast(
          QCoreApplication::translate("ConnectV", "系统全局模式需要网络管理权限，已使用代理模式"));
    else if (mode == SystemWideMode::EngineState::Failed)
      UiPort::instance()->toast(
          QCoreApplication::translate("ConnectV", "系统全局模式未能启动，已使用代理模式"));
    np->startTimer(nodeId);
    createPollEvent();
    UiPort::instance()->setTrayConnected(true);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    UiPort::instance()->toast(errorText(failure));
    np->setConnectionState(NodeProvider::Disconnected);
  }
}

QCoro::Task<void> _refresh(int nodeId) {
  NodeProvider *np = NodeProvider::instance();
  std::exception_ptr failure;
  try {
    co_await Sbox::stopService();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    UiPort::instance()->toast(errorText(failure));
    co_return;
  }
  const auto answer = co_await NodeConfigApi::getNodeConfig(nodeId, np->country().isoA2.toLower());
  if (!answer.ok()) {
    UiPort::instance()->toast(answer.msg);
    co_return;
  }
  try {
    co_await Sbox::startService(answer.data.appConfigContent, np->globalAgent(), np->country().isoA2,
                                answer.data.rulesetUrlPrefix);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) UiPort::instance()->toast(errorText(failure));
}

}  // namespace ConnectSteps

QCoro::Task<void> connectV(int vipType, bool isRefresh) {
  NodeProvider *np = NodeProvider::instance();
  if (!co_await isLogin(true)) co_return;
  if (np->isOn()) {
    co_await stopLink();
    co_return;
  }
  // A second press while a connect or disconnect is under way changes nothing.
  if (np->connectionState() != NodeProvider::Disconnected) co_return;
  np->setConnectionState(NodeProvider::Connecting);
  if (np->speedTable().isEmpty() && np->checkNode().id == 0) co_await np->getNodeSpeed();
  const int nodeId = np->checkNode().id != 0 ? np->checkNode().id : np->getFastestNodeId(vipType);
  if (nodeId == -1) {
    UiPort::instance()->toast(QCoreApplication::translate("ConnectV", "当前会员类型下暂无可用节点"));
    np->setConnectionState(NodeProvider::Disconnected);
    co_return;
  }
  if (isRefresh) {
    co_await ConnectSteps::_refresh(nodeId);
    np->setConnectionState(np->isOn() ? NodeProvider::Connected : NodeProvider::Disconnected);
  } else {
    co_await ConnectSteps::_start(nodeId);
  }
}

QCoro::Task<void> stopLink() {
  NodeProvider *np = NodeProvider::instance();
  // A second stop while one runs waits for it, so both callers see the tunnel down. It looks again every
  // 50 ms rather than awaiting the store's `changed`: a stop emits that twice in a row, and an awaiter of a
  // signal emitted twice before it resumes was resumed twice (a crash when the engine's loss and the user's
  // press stopped the tunnel together).
  while (np->connectionState() == NodeProvider::Disconnecting)
    co_await QCoro::sleepFor(std::chrono::milliseconds(50));
  if (!np->isOn()) co_return;
  np->setConnectionState(NodeProvider::Disconnecting);
  co_await np->stopTimer();
  try {
    co_await Sbox::stopService();
  } catch (const std::exception &e) {
    Log::console(QStringLiteral("stopLink: ") + QString::fromUtf8(e.what()));
  }
  closePollEvent();
  UiPort::instance()->setTrayConnected(false);
  np->setConnectionState(NodeProvider::Disconnected);
}

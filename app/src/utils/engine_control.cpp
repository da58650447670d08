#include "utils/engine_control.h"

#include <stdexcept>

namespace {

// Until the engine facade is part of the library there is nothing to start.
QCoro::Task<void> unavailableStart(QString, bool, QString, QString) {
  throw std::runtime_error("embedded_service is not available");
  co_return;
}
QCoro::Task<void> unavailableStop() { co_return; }
QCoro::Task<bool> unavailableStarted() { co_return false; }
QCoro::Task<EngineTraffic> unavailableLinks() { co_return EngineTraffic{}; }

}  // namespace

EngineControl::Backend EngineControl::defaultBackend() {
  return Backend{&unavailableStart, &unavailableStop, &unavailableStarted, &unavailableLinks};
}

EngineControl::Backend &EngineControl::current() {
  static Backend backend = defaultBackend();
  return backend;
}

void EngineControl::setBackend(const Backend &backend) { current() = backend; }

QCoro::Task<void> EngineControl::startService(QString outbound, bool globalAgent, QString countryCode,
                                              QString rulesetPrefix) {
  co_await current().startService(outbound, globalAgent, countryCode, rulesetPrefix);
}

QCoro::Task<void> EngineControl::stopService() { co_await current().stopService(); }

QCoro::Task<bool> EngineControl::serviceStarted() { co_return co_await current().serviceStarted(); }

QCoro::Task<EngineTraffic> EngineControl::links() { co_return co_await current().links(); }

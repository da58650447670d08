/*
 * Routes each engine call through a replaceable table of function pointers. The table is filled by
 * default with thin coroutine wrappers around the Sbox facade.
 */
#include "utils/engine_control.h"

#include "sbox/sbox.h"

namespace {

// The wrappers are free functions so that they fit the Backend pointer types.
QCoro::Task<void> sboxStart(QString outbound, bool globalAgent, QString countryCode, QString rulesetPrefix) {
  co_await Sbox::startService(outbound, globalAgent, countryCode, rulesetPrefix);
}
QCoro::Task<void> sboxStop() { co_await Sbox::stopService(); }
QCoro::Task<bool> sboxStarted() { co_return co_await Sbox::serviceStarted(); }
// Only the up and down counters of the link carry over into EngineTraffic.
QCoro::Task<EngineTraffic> sboxLinks() {
  const SboxLink link = co_await Sbox::links();
  co_return EngineTraffic{link.up, link.down};
}

}  // namespace

EngineControl::Backend EngineControl::defaultBackend() {
  return Backend{&sboxStart, &sboxStop, &sboxStarted, &sboxLinks};
}

// Built on first use with the default wrappers; setBackend overwrites this one instance for all
// later calls.
EngineControl::Backend &EngineControl::current() {
  static Backend backend = defaultBackend();
  return backend;
}

void EngineControl::setBackend(const Backend &backend) { current() = backend; }

QCoro::Task<void> EngineControl::startService(QString outbound, bool globalAgent, QString countryCode,
                                              QString rulesetPrefix) {
  // The pointer is read when the call starts, so a backend swapped during the await affects only
  // later calls.
  co_await current().startService(outbound, globalAgent, countryCode, rulesetPrefix);
}

QCoro::Task<void> EngineControl::stopService() { co_await current().stopService(); }

QCoro::Task<bool> EngineControl::serviceStarted() { co_return co_await current().serviceStarted(); }

QCoro::Task<EngineTraffic> EngineControl::links() { co_return co_await current().links(); }

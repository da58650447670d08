/*
 * Keeps the one application-wide configuration store and fills it from the service's answer
 * through a callback.
 */
#include "store/app_config.h"

#include "api/basic/config_api.h"

AppConfig *AppConfig::instance() {
  static AppConfig *store = new AppConfig();
  return store;
}

// Each call, even with an equal value, marks the store loaded and emits changed.
void AppConfig::set(const ConfigType &config) {
  m_config = config;
  m_loaded = true;
  emit changed();
}

void AppConfig::clear() {
  m_config = {};
  m_loaded = false;
  emit changed();
}

QCoro::Task<void> getConfig() {
  // Named before the co_await (docs/DEVELOPING.md, "Coroutines and GCC 12").
  const std::function<void(const ConfigType &)> store = [](const ConfigType &config) {
    AppConfig::instance()->set(config);
  };
  co_await ConfigApi::getConfig(store);
}

/*
 * Fetches the list of service addresses and the client configuration. getConfig hands its optional
 * callback to Http, which calls it only when the HTTP status is 200.
 */
#include "api/basic/config_api.h"

#include "api/http.h"

QCoro::Task<Model<ApiListType>> ConfigApi::getApiList() {
  co_return co_await Http::get(QStringLiteral("/api/config/api_list"), &ApiListType::fromMap);
}

QCoro::Task<Model<ConfigType>> ConfigApi::getConfig(std::function<void(const ConfigType &)> callback200) {
  HttpOptions<ConfigType> options;
  options.callback200 = std::move(callback200);
  co_return co_await Http::get(QStringLiteral("/api/config"), &ConfigType::fromMap, options);
}

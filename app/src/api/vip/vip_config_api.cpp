/*
 * Fetches the plans on sale by GET, handing callback200 to Http::get through HttpOptions.
 */
#include "api/vip/vip_config_api.h"

#include "api/http.h"

QCoro::Task<Model<VipConfigType>> VipConfigApi::getVipConfig(
    std::function<void(const VipConfigType &)> callback200) {
  HttpOptions<VipConfigType> options;
  options.callback200 = std::move(callback200);
  co_return co_await Http::get(QStringLiteral("/api/payment/vip_config"), &VipConfigType::fromMap, options);
}

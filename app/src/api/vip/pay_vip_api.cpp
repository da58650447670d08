/*
 * Creates a payment order by POSTing channel_id and vip_config_id as numbers, parsed with
 * PayOrderType::fromMap. Neither value is checked here, so -1 reaches the service.
 */
#include "api/vip/pay_vip_api.h"

#include "api/http.h"

QCoro::Task<Model<PayOrderType>> PayVipApi::payCard(int channelId, int vipConfigId) {
  HttpOptions<PayOrderType> options;
  options.body =
      QVariantMap{{QStringLiteral("channel_id"), channelId}, {QStringLiteral("vip_config_id"), vipConfigId}};
  co_return co_await Http::post(QStringLiteral("/api/payment/pay/vipCard"), &PayOrderType::fromMap, options);
}

/*
 * Asks for one order's payment state by GET, sending the order id as the query pair id, parsed
 * with VipPayStateType::fromMap.
 */
#include "api/vip/vip_pay_state_api.h"

#include "api/http.h"

QCoro::Task<Model<VipPayStateType>> VipPayStateApi::get(QString orderId) {
  HttpOptions<VipPayStateType> options;
  options.queryParams.append({QStringLiteral("id"), orderId});
  co_return co_await Http::get(QStringLiteral("/api/payment/order/state"), &VipPayStateType::fromMap,
                               options);
}

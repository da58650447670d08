/*
 * Fetches the payment channels by GET. callback200 travels in HttpOptions, and Http::get decides
 * when it runs.
 */
#include "api/vip/payment_channel_api.h"

#include "api/http.h"

QCoro::Task<Model<PaymentChannelType>> PaymentChannelApi::getPaymentChannel(
    std::function<void(const PaymentChannelType &)> callback200) {
  HttpOptions<PaymentChannelType> options;
  options.callback200 = std::move(callback200);
  co_return co_await Http::get(QStringLiteral("/api/payment/channel"), &PaymentChannelType::fromMap, options);
}

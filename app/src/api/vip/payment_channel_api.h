#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

#include "api/model.h"
#include "records/payment_channel_type.h"

// The payment channels a plan can be paid through.
class PaymentChannelApi {
 public:
  static QCoro::Task<Model<PaymentChannelType>> getPaymentChannel(
      std::function<void(const PaymentChannelType &)> callback200 = {});
};

#pragma once

#include <qcoro/qcorotask.h>

#include "api/model.h"
#include "records/pay_order_type.h"

// Creates a payment order for one plan through one channel (-1: none chosen; the service refuses it).
class PayVipApi {
 public:
  static QCoro::Task<Model<PayOrderType>> payCard(int channelId, int vipConfigId);
};

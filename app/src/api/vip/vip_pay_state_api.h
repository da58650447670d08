#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

#include "api/model.h"
#include "records/vip_pay_state_type.h"

// Whether one payment order has been paid.
class VipPayStateApi {
 public:
  static QCoro::Task<Model<VipPayStateType>> get(QString orderId);
};

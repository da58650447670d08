/*
 * Declares the plans query. callback200 defaults to empty, so a caller may rely only on the
 * returned envelope.
 */
#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

#include "api/model.h"
#include "records/vip_config_type.h"

// The membership plans on sale.
class VipConfigApi {
 public:
  static QCoro::Task<Model<VipConfigType>> getVipConfig(
      std::function<void(const VipConfigType &)> callback200 = {});
};

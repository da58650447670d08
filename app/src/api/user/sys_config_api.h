#pragma once

#include <qcoro/qcorotask.h>

#include "api/model.h"
#include "records/ip_check_url_type.h"

// The service's system settings: where the public IP check page lives.
class SysConfigApi {
 public:
  static QCoro::Task<Model<IpCheckUrlType>> getIpAddress();
};

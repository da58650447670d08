#pragma once

#include <qcoro/qcorotask.h>

#include "api/model.h"
#include "records/device_type.h"

class DeviceApi {
 public:
  // GET "/api/user/device": the devices bound to the account.
  static QCoro::Task<Model<DeviceType>> getDeviceList();
  // DELETE "/api/user/device" with {"ids": [id]}; the caller reads the envelope's code and msg.
  static QCoro::Task<Model<Empty>> unBind(qlonglong id);
};

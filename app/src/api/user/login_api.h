#pragma once

#include <qcoro/qcorotask.h>

#include "api/model.h"
#include "store/login_type.h"

class LoginApi {
 public:
  // The device is known to the service by the standard request headers alone.
  static QCoro::Task<Model<LoginType>> autoLoginApi();
};

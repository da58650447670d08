#pragma once

#include <qcoro/qcorotask.h>

#include "api/model.h"
#include "records/login_type.h"

class LoginApi {
 public:
  // The device is known to the service by the standard request headers alone.
  static QCoro::Task<Model<LoginType>> autoLoginApi();
  // Signs in with a digital ID or an e-mail address; the caller reads the envelope's code and msg.
  static QCoro::Task<Model<LoginType>> login(QString account, QString password);
};

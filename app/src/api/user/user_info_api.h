/*
 * Declares the single static coroutine that returns the user-profile envelope.
 */
#pragma once

#include <qcoro/qcorotask.h>

#include "api/model.h"
#include "records/user_info_type.h"

class UserInfoApi {
 public:
  static QCoro::Task<Model<UserInfoType>> getInfo();
};

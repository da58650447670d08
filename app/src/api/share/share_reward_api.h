#pragma once

#include <qcoro/qcorotask.h>

#include "api/model.h"

class ShareRewardApi {
 public:
  // POST "/api/user_share/receive" without a body; the caller reads the envelope's code and msg.
  static QCoro::Task<Model<Empty>> post();
};

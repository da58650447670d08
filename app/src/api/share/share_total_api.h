#pragma once

#include <qcoro/qcorotask.h>

#include "api/model.h"
#include "records/user_share_total.h"

class ShareTotalApi {
 public:
  // GET "/api/user_share/total": invitations and reward hours.
  static QCoro::Task<Model<UserShareTotal>> get();
};

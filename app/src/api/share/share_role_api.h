#pragma once

#include <qcoro/qcorotask.h>

#include "api/model.h"
#include "records/share_role_type.h"

class ShareRoleApi {
 public:
  // GET "/api/user_share/reward_rule": the reward rules as text.
  static QCoro::Task<Model<ShareRoleType>> getRole();
};

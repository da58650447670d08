#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

#include "api/model.h"
#include "records/member_privilege_type.h"

// What each membership level gets, row by row.
class MemberPrivilegeApi {
 public:
  static QCoro::Task<Model<MemberPrivilegeType>> getList(
      std::function<void(const MemberPrivilegeType &)> callback200 = {});
};

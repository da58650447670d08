#pragma once

#include <QList>

#include "records/member_privilege_type_lists.h"
#include "records/record.h"

// The privilege comparison rows, in the service's order.
struct MemberPrivilegeType {
  Q_GADGET
  Q_PROPERTY(QList<MemberPrivilegeTypeLists> lists MEMBER lists)
 public:
  QList<MemberPrivilegeTypeLists> lists;
  BREVANE_RECORD_METHODS(MemberPrivilegeType)
};

#pragma once

#include <QList>

#include "records/device_type_list.h"
#include "records/record.h"

// The devices bound to the account, in the service's order ("/api/user/device").
struct DeviceType {
  Q_GADGET
  Q_PROPERTY(QList<DeviceTypeList> list MEMBER list)
 public:
  QList<DeviceTypeList> list;
  BREVANE_RECORD_METHODS(DeviceType)
};

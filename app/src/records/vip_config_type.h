#pragma once

#include <QList>

#include "records/record.h"
#include "records/vip_config_type_vip_configs.h"

// The membership plans, in the service's order.
struct VipConfigType {
  Q_GADGET
  Q_PROPERTY(QList<VipConfigTypeVipConfigs> vipConfigs MEMBER vipConfigs)
 public:
  QList<VipConfigTypeVipConfigs> vipConfigs;
  BREVANE_RECORD_METHODS(VipConfigType)
};

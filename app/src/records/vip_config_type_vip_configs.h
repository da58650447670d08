#pragma once

#include <QString>

#include "records/record.h"

// One membership plan of "/api/payment/vip_config". Prices are whole dollars for one cycle; `type` is the
// tier (1 VIP, 2 SVIP), `id` is sent as "vip_config_id" when ordering.
struct VipConfigTypeVipConfigs {
  Q_GADGET
  Q_PROPERTY(QString appstoreProductId MEMBER appstoreProductId)
  Q_PROPERTY(QString cycle MEMBER cycle)
  Q_PROPERTY(int discountPrice MEMBER discountPrice)
  Q_PROPERTY(int id MEMBER id)
  Q_PROPERTY(int originalPrice MEMBER originalPrice)
  Q_PROPERTY(int type MEMBER type)
 public:
  QString appstoreProductId;
  QString cycle;
  int discountPrice = 0;
  int id = 0;
  int originalPrice = 0;
  int type = 0;
  BREVANE_RECORD_METHODS(VipConfigTypeVipConfigs)
};

#pragma once

#include <QList>

#include "records/record.h"
#include "records/payment_channel_type_list.h"

// The payment channels, in the service's order.
struct PaymentChannelType {
  Q_GADGET
  Q_PROPERTY(QList<PaymentChannelTypeList> list MEMBER list)
 public:
  QList<PaymentChannelTypeList> list;
  BREVANE_RECORD_METHODS(PaymentChannelType)
};

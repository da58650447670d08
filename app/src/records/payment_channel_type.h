#pragma once

#include <QList>

#include "records/payment_channel_type_list.h"
#include "records/record.h"

// The payment channels, in the service's order.
struct PaymentChannelType {
  Q_GADGET
  Q_PROPERTY(QList<PaymentChannelTypeList> list MEMBER list)
 public:
  QList<PaymentChannelTypeList> list;
  BREVANE_RECORD_METHODS(PaymentChannelType)
};

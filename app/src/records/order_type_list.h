#pragma once

#include <QString>

#include "records/record.h"

// One order of the order history. `type` "1" is VIP, anything else SVIP; `state` 1 unpaid, 2 paid,
// 3 cancelled.
struct OrderTypeList {
  Q_GADGET
  Q_PROPERTY(QString amount MEMBER amount)
  Q_PROPERTY(QString createTime MEMBER createTime)
  Q_PROPERTY(QString cycle MEMBER cycle)
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString remark MEMBER remark)
  Q_PROPERTY(int state MEMBER state)
  Q_PROPERTY(QString type MEMBER type)
 public:
  QString amount;
  QString createTime;
  QString cycle;
  QString id;
  QString remark;
  int state = 0;
  QString type;
  BREVANE_RECORD_METHODS(OrderTypeList)
};

#pragma once

#include <QString>

#include "records/record.h"

// One payment channel; `logo` is the address of its icon (an SVG picture when it ends in ".svg").
struct PaymentChannelTypeList {
  Q_GADGET
  Q_PROPERTY(int id MEMBER id)
  Q_PROPERTY(QString logo MEMBER logo)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString remark MEMBER remark)
 public:
  int id = 0;
  QString logo;
  QString name;
  QString remark;
  BREVANE_RECORD_METHODS(PaymentChannelTypeList)
};

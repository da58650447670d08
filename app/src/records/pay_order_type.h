#pragma once

#include <QString>

#include "records/record.h"

// A created payment order: its number and the web page where the user pays.
struct PayOrderType {
  Q_GADGET
  Q_PROPERTY(QString message MEMBER message)
  Q_PROPERTY(QString orderId MEMBER orderId)
  Q_PROPERTY(QString payPageUrl MEMBER payPageUrl)
  Q_PROPERTY(QString payQrUrl MEMBER payQrUrl)
 public:
  QString message;
  QString orderId;
  QString payPageUrl;
  QString payQrUrl;
  BREVANE_RECORD_METHODS(PayOrderType)
};

#pragma once

#include <QString>

#include "records/record.h"

// The state of one payment order; 2 means paid, anything else not paid.
struct VipPayStateType {
  Q_GADGET
  Q_PROPERTY(QString message MEMBER message)
  Q_PROPERTY(int state MEMBER state)
 public:
  QString message;
  int state = 0;
  BREVANE_RECORD_METHODS(VipPayStateType)
};

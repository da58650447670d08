#pragma once

#include <QString>
#include <QStringList>

#include "records/record.h"

// A server event for this device or user; "" when there is none.
struct PollEventType {
  Q_GADGET
  Q_PROPERTY(QString type MEMBER type)
 public:
  QString type;
  BREVANE_RECORD_METHODS(PollEventType)
};

#pragma once

#include <QtQml/qqmlregistration.h>

#include <QString>
#include <QStringList>

#include "api/record.h"

// A server event for this device or user; "" when there is none.
struct PollEventType {
  Q_GADGET
  QML_VALUE_TYPE(pollEventType)
  Q_PROPERTY(QString type MEMBER type)
 public:
  QString type;
  BREVANE_RECORD_METHODS(PollEventType)
};

#pragma once

#include <QtQml/qqmlregistration.h>

#include <QString>
#include <QStringList>

#include "api/record.h"

// Unread replies to the user's support tickets.
struct TicketNumType {
  Q_GADGET
  QML_VALUE_TYPE(ticketNumType)
  Q_PROPERTY(int num MEMBER num)
 public:
  int num = 0;
  BREVANE_RECORD_METHODS(TicketNumType)
};

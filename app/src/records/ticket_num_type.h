#pragma once

#include <QString>
#include <QStringList>

#include "records/record.h"

// Unread replies to the user's support tickets.
struct TicketNumType {
  Q_GADGET
  Q_PROPERTY(int num MEMBER num)
 public:
  int num = 0;
  BREVANE_RECORD_METHODS(TicketNumType)
};

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "records/record.h"
#include "records/ticket_list_type_list.h"

// Answer of "/api/ticket": the user's tickets, newest first as the service orders them.
struct TicketListType {
  Q_GADGET
  Q_PROPERTY(QList<TicketListTypeList> list MEMBER list)
  Q_PROPERTY(int total MEMBER total)
 public:
  QList<TicketListTypeList> list;
  int total = 0;
  BREVANE_RECORD_METHODS(TicketListType)
};

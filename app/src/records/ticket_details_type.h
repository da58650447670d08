/*
 * Decodes a ticket's detail answer; history items go through the list reader that
 * BREVANE_RECORD(TicketDetailsTypeHistory) registers, and id and status stay 0 when their keys are
 * absent.
 */
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "records/record.h"
#include "records/ticket_details_type_history.h"

// Answer of "/api/ticket/<id>": the conversation in the service's order.
struct TicketDetailsType {
  Q_GADGET
  Q_PROPERTY(QList<TicketDetailsTypeHistory> history MEMBER history)
  Q_PROPERTY(int id MEMBER id)
  Q_PROPERTY(int status MEMBER status)
 public:
  QList<TicketDetailsTypeHistory> history;
  int id = 0;
  int status = 0;
  BREVANE_RECORD_METHODS(TicketDetailsType)
};

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "records/record.h"
#include "records/ticket_details_type_history_attachment.h"

// One message of a ticket. from: 1 the user, 2 customer service; any other value is drawn on the
// support side without a time line.
struct TicketDetailsTypeHistory {
  Q_GADGET
  Q_PROPERTY(QList<TicketDetailsTypeHistoryAttachment> attachment MEMBER attachment)
  Q_PROPERTY(QString content MEMBER content)
  Q_PROPERTY(QString createTime MEMBER createTime)
  Q_PROPERTY(int from MEMBER from)
  Q_PROPERTY(int id MEMBER id)
 public:
  QList<TicketDetailsTypeHistoryAttachment> attachment;
  QString content;
  QString createTime;
  int from = 0;
  int id = 0;
  BREVANE_RECORD_METHODS(TicketDetailsTypeHistory)
};

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "records/record.h"

// A picture attached to a ticket message: its file name and stored address.
struct TicketDetailsTypeHistoryAttachment {
  Q_GADGET
  Q_PROPERTY(QString fileName MEMBER fileName)
  Q_PROPERTY(QString url MEMBER url)
 public:
  QString fileName;
  QString url;
  BREVANE_RECORD_METHODS(TicketDetailsTypeHistoryAttachment)
};

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "records/record.h"

// Answer of a new ticket: its identifier.
struct SendTicketRes {
  Q_GADGET
  Q_PROPERTY(int id MEMBER id)
 public:
  int id = 0;
  BREVANE_RECORD_METHODS(SendTicketRes)
};

#pragma once

#include <QObject>
#include <QString>

#include "records/record.h"

// The digital ID the service reserves for an account about to be registered.
struct UUID {
  Q_GADGET
  Q_PROPERTY(QString digitalId MEMBER digitalId)
 public:
  QString digitalId;
  BREVANE_RECORD_METHODS(UUID)
};

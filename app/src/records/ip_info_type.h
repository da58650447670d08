#pragma once

#include <QString>
#include <QStringList>

#include "records/record.h"

// The caller's public address and its country as the service sees them.
struct IpInfoType {
  Q_GADGET
  Q_PROPERTY(QString country MEMBER country)
  Q_PROPERTY(QString ip MEMBER ip)
 public:
  QString country;
  QString ip;
  BREVANE_RECORD_METHODS(IpInfoType)
};

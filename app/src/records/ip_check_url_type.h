#pragma once

#include <QObject>
#include <QString>

#include "records/record.h"

// Where the public IP check page lives.
struct IpCheckUrlType {
  Q_GADGET
  Q_PROPERTY(QString url MEMBER url)
 public:
  QString url;
  BREVANE_RECORD_METHODS(IpCheckUrlType)
};

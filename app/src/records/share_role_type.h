#pragma once

#include <QString>
#include <QStringList>

#include "records/record.h"

// The reward rules the service writes, shown as plain text.
struct ShareRoleType {
  Q_GADGET
  Q_PROPERTY(QString rule MEMBER rule)
 public:
  QString rule;
  BREVANE_RECORD_METHODS(ShareRoleType)
};

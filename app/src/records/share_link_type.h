#pragma once

#include <QString>
#include <QStringList>

#include "records/record.h"

// The link a member shares with friends.
struct ShareLinkType {
  Q_GADGET
  Q_PROPERTY(QString url MEMBER url)
 public:
  QString url;
  BREVANE_RECORD_METHODS(ShareLinkType)
};

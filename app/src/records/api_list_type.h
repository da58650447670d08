#pragma once

#include <QString>
#include <QStringList>

#include "records/record.h"

// Base addresses offered by the service (answer of "/api/config/api_list").
struct ApiListType {
  Q_GADGET
  Q_PROPERTY(QStringList list MEMBER list)
 public:
  QStringList list;
  BREVANE_RECORD_METHODS(ApiListType)
};

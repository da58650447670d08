#pragma once

#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "api/record.h"

// Base addresses offered by the service (answer of "/api/config/api_list").
struct ApiListType {
  Q_GADGET
  QML_VALUE_TYPE(apiListType)
  Q_PROPERTY(QStringList list MEMBER list)
 public:
  QStringList list;
  BREVANE_RECORD_METHODS(ApiListType)
};

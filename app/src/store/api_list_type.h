#pragma once

#include <QtQml/qqmlregistration.h>

#include <QString>
#include <QStringList>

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

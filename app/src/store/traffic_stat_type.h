/*
 * Declares a QML value type whose single list property is read and written directly through the
 * member.
 */
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>

#include "api/record.h"
#include "store/traffic_stat_type_list.h"

// The connection-history answer of "/api/traffic/stat".
struct TrafficStatType {
  Q_GADGET
  QML_VALUE_TYPE(trafficStatType)
  Q_PROPERTY(QList<TrafficStatTypeList> list MEMBER list)
 public:
  QList<TrafficStatTypeList> list;
  BREVANE_RECORD_METHODS(TrafficStatType)
};

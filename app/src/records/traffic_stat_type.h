/*
 * Wraps the connection-history entries; items of "list" that are not JSON objects are dropped when
 * read.
 */
#pragma once

#include <QList>

#include "records/record.h"
#include "records/traffic_stat_type_list.h"

// The connection-history answer of "/api/traffic/stat".
struct TrafficStatType {
  Q_GADGET
  Q_PROPERTY(QList<TrafficStatTypeList> list MEMBER list)
 public:
  QList<TrafficStatTypeList> list;
  BREVANE_RECORD_METHODS(TrafficStatType)
};

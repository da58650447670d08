/*
 * Declares the single static coroutine that returns the traffic statistics envelope.
 */
#pragma once

#include <qcoro/qcorotask.h>

#include "api/model.h"
#include "records/traffic_stat_type.h"

class InternetTrafficHistoryAPi {
 public:
  static QCoro::Task<Model<TrafficStatType>> getTrafficStat();
};

/*
 * Fetches traffic statistics by a bare GET, parsed with TrafficStatType::fromMap.
 */
#include "api/user/internet_traffic_history_api.h"

#include "api/http.h"

QCoro::Task<Model<TrafficStatType>> InternetTrafficHistoryAPi::getTrafficStat() {
  co_return co_await Http::get(QStringLiteral("/api/traffic/stat"), &TrafficStatType::fromMap);
}

/*
 * Fetches the connection history when the dialog opens and keeps it as maps with the service's
 * keys, for the chart and the table.
 */
#include "ui/history/conn_log_controller.h"

#include <QPointer>

#include "api/user/internet_traffic_history_api.h"

QVariantList ConnLogController::toVariantList(const QList<TrafficStatTypeList> &records) {
  QVariantList out;
  for (const TrafficStatTypeList &r : records) out << r.toOriginalMap();
  return out;
}

void ConnLogController::open() { load(); }

QCoro::Task<void> ConnLogController::load() {
  // Opening again while a request is pending does nothing, so only one fetch runs at a time.
  if (m_loading) co_return;
  m_loading = true;
  emit changed();
  QPointer<ConnLogController> self(this);
  const Model<TrafficStatType> answer = co_await InternetTrafficHistoryAPi::getTrafficStat();
  if (!self) co_return;
  m_loading = false;
  // On failure the previous records stay. Loading is cleared and changed fires either way.
  if (answer.ok()) m_records = toVariantList(answer.data.list);
  emit changed();
}

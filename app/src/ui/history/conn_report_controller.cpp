/*
 * Derives the report cards' texts from one history record. It keeps both the map as given and a
 * parsed copy.
 */
#include "ui/history/conn_report_controller.h"

#include "ui/history/history_table_model.h"

QString ConnReportController::durationText(const QString &duration) {
  // Example: "01:02:03.45" gives "01:02:03". A string without a dot is returned unchanged.
  const qsizetype dot = duration.indexOf(QLatin1Char('.'));
  return dot < 0 ? duration : duration.left(dot);
}

QString ConnReportController::dataUsedText(qint64 down, qint64 up) {
  return HistoryTableModel::bytesText(down + up);
}

void ConnReportController::setRecord(const QVariantMap &record) {
  m_map = record;
  m_record = TrafficStatTypeList::fromMap(record);
  emit changed();
}

/*
 * Turns the service's history records into table rows. All rows are rebuilt each time the records
 * are set.
 */
#include "ui/history/history_table_model.h"

#include "records/traffic_stat_type_list.h"
#include "utils/formatters.h"

QString HistoryTableModel::bytesText(qint64 bytes) {
  const FormatBytesType f = Formatters::formatBytes(bytes);
  return f.speed + QLatin1Char(' ') + f.speedUnit;
}

QVariantList HistoryTableModel::rowsOf(const QVariantList &records) {
  QVariantList out;
  // Iterating in reverse puts the service's last record first; an empty list gives no rows.
  for (auto it = records.crbegin(); it != records.crend(); ++it) {
    const TrafficStatTypeList r = TrafficStatTypeList::fromMap(it->toMap());
    // Each row keeps its source map under "record", so a row can open its report with the
    // service's keys.
    out << QVariantMap{{QStringLiteral("date"), Formatters::formattedDate(r.reportDate)},
                       {QStringLiteral("location"), r.countryName + QLatin1Char('\n') + r.name},
                       {QStringLiteral("down"), bytesText(r.downLink)},
                       {QStringLiteral("up"), bytesText(r.upLink)},
                       {QStringLiteral("record"), it->toMap()}};
  }
  return out;
}

void HistoryTableModel::setRecords(const QVariantList &records) {
  m_records = records;
  m_rows = rowsOf(records);
  emit changed();
}

#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>

// The rows of the history table: newest first (the reverse of the service's order), each with its date
// ("yyyy/MM/dd", "" for a date that cannot be read), location on two lines, and the data in each direction.
class HistoryTableModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // Records as maps with the service's keys, in the service's order.
  Q_PROPERTY(QVariantList records READ records WRITE setRecords NOTIFY changed)
  // Each row: date, location, down, up, and record (the map it came from).
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

 public:
  explicit HistoryTableModel(QObject *parent = nullptr) : QObject(parent) {}

  static QVariantList rowsOf(const QVariantList &records);
  // "1.0 MB": the formatted bytes, number and unit separated by a blank.
  static QString bytesText(qint64 bytes);

  QVariantList records() const { return m_records; }
  void setRecords(const QVariantList &records);
  QVariantList rows() const { return m_rows; }

 signals:
  void changed();

 private:
  QVariantList m_records;
  QVariantList m_rows;
};

#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

#include "records/traffic_stat_type_list.h"

// The values of the connection report's six cards for one history record.
class ConnReportController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The record as a map with the service's keys.
  Q_PROPERTY(QVariantMap record READ record WRITE setRecord NOTIFY changed)
  Q_PROPERTY(QString location READ location NOTIFY changed)
  Q_PROPERTY(QString ip READ ip NOTIFY changed)
  Q_PROPERTY(QString startTime READ startTime NOTIFY changed)
  Q_PROPERTY(QString endTime READ endTime NOTIFY changed)
  Q_PROPERTY(QString duration READ duration NOTIFY changed)
  Q_PROPERTY(QString dataUsed READ dataUsed NOTIFY changed)

 public:
  explicit ConnReportController(QObject *parent = nullptr) : QObject(parent) {}

  // The duration up to its first "." (the fraction of a second is not shown); whole without one.
  static QString durationText(const QString &duration);
  // Download and upload together, formatted, number and unit separated by a blank.
  static QString dataUsedText(qint64 down, qint64 up);

  QVariantMap record() const { return m_map; }
  void setRecord(const QVariantMap &record);

  QString location() const { return m_record.countryName + QStringLiteral(" - ") + m_record.name; }
  QString ip() const { return m_record.ip; }
  QString startTime() const { return m_record.startTime; }
  QString endTime() const { return m_record.endTime; }
  QString duration() const { return durationText(m_record.duration); }
  QString dataUsed() const { return dataUsedText(m_record.downLink, m_record.upLink); }

 signals:
  void changed();

 private:
  QVariantMap m_map;
  TrafficStatTypeList m_record;
};

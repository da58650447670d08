/*
 * Decodes one connection-history entry from snake_case keys such as "country_name", "report_date"
 * and "start_time"; all times and the duration stay text, and a missing key leaves that field
 * empty.
 */
#pragma once

#include <QString>
#include <QStringList>

#include "records/record.h"

// One connection-history record; reportDate is a "yyyy-MM-dd" date text.
struct TrafficStatTypeList {
  Q_GADGET
  Q_PROPERTY(QString countryName MEMBER countryName)
  Q_PROPERTY(qlonglong downLink MEMBER downLink)
  Q_PROPERTY(QString duration MEMBER duration)
  Q_PROPERTY(QString endTime MEMBER endTime)
  Q_PROPERTY(QString ip MEMBER ip)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString reportDate MEMBER reportDate)
  Q_PROPERTY(QString startTime MEMBER startTime)
  Q_PROPERTY(qlonglong upLink MEMBER upLink)
 public:
  QString countryName;
  // Read from "down_link" as qlonglong, so counts past the int range are kept; stays 0 when the
  // key is missing or null, as does upLink from "up_link".
  qlonglong downLink = 0;
  QString duration;
  QString endTime;
  QString ip;
  QString name;
  QString reportDate;
  QString startTime;
  qlonglong upLink = 0;
  BREVANE_RECORD_METHODS(TrafficStatTypeList)
};

#pragma once

#include <QString>
#include <QStringList>

#include "records/record.h"

// A region: two-letter code and its names. The empty record means "no region".
struct CountryType {
  Q_GADGET
  Q_PROPERTY(QString isoA2 MEMBER isoA2)
  Q_PROPERTY(QString nameCn MEMBER nameCn)
  Q_PROPERTY(QString nameEn MEMBER nameEn)
 public:
  QString isoA2;
  QString nameCn;
  QString nameEn;
  BREVANE_RECORD_METHODS(CountryType)
};

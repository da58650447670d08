#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "records/record.h"

// A category of the handbook or of the recommendations.
struct TabTypeList {
  Q_GADGET
  Q_PROPERTY(int id MEMBER id)
  Q_PROPERTY(QString name MEMBER name)
 public:
  int id = 0;
  QString name;
  BREVANE_RECORD_METHODS(TabTypeList)
};

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "records/record.h"

// A recommended application: a card with name, picture, description and the address it opens.
struct RecommendADResList {
  Q_GADGET
  Q_PROPERTY(QString clickUrl MEMBER clickUrl)
  Q_PROPERTY(QString desc MEMBER desc)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(int id MEMBER id)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(int typeId MEMBER typeId)
 public:
  QString clickUrl;
  QString desc;
  QString icon;
  int id = 0;
  QString name;
  int typeId = 0;
  BREVANE_RECORD_METHODS(RecommendADResList)
};

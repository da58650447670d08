#pragma once

#include <QString>
#include <QStringList>

#include "records/record.h"

// One measured node. speed is in milliseconds; 0 means the node did not answer.
struct NodeSpeedMapType {
  Q_GADGET
  Q_CLASSINFO("serviceKeys", "countryCode=countryCode;countryName=countryName;vipType=vipType")
  Q_PROPERTY(QString countryCode MEMBER countryCode)
  Q_PROPERTY(QString countryName MEMBER countryName)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(int speed MEMBER speed)
  Q_PROPERTY(int vipType MEMBER vipType)
 public:
  QString countryCode;
  QString countryName;
  QString name;
  int speed = 0;
  int vipType = 0;
  BREVANE_RECORD_METHODS(NodeSpeedMapType)
};

#pragma once

#include <QString>
#include <QStringList>

#include "records/record.h"

// One device bound to the account. `deviceId` is what that device's client sends in its "deviceId" header;
// `id` is the binding number used to unbind it; `online` is 1 while it is connected (anything else: not).
struct DeviceTypeList {
  Q_GADGET
  Q_PROPERTY(QString deviceId MEMBER deviceId)
  Q_PROPERTY(qlonglong id MEMBER id)
  Q_PROPERTY(QString model MEMBER model)
  Q_PROPERTY(int online MEMBER online)
  Q_PROPERTY(QString platform MEMBER platform)
  Q_PROPERTY(QString version MEMBER version)
 public:
  QString deviceId;
  qlonglong id = 0;
  QString model;
  int online = 0;
  QString platform;
  QString version;
  BREVANE_RECORD_METHODS(DeviceTypeList)
};

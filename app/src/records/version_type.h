#pragma once

#include <QString>
#include <QStringList>

#include "records/record.h"

// The latest release record. forceUpdate 1 means the update is required; any other value is optional.
struct VersionType {
  Q_GADGET
  Q_PROPERTY(QString description MEMBER description)
  Q_PROPERTY(int forceUpdate MEMBER forceUpdate)
  Q_PROPERTY(QString packageUrl MEMBER packageUrl)
  Q_PROPERTY(int versionId MEMBER versionId)
  Q_PROPERTY(QString versionNo MEMBER versionNo)
 public:
  QString description;
  int forceUpdate = 2;
  QString packageUrl;
  int versionId = 0;
  QString versionNo;
  BREVANE_RECORD_METHODS(VersionType)
};

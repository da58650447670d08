/*
 * One group tab record, an id and a name, keyed as "id" and "name" by Record::serviceKey.
 */
#pragma once

#include <QString>
#include <QStringList>

#include "records/record.h"

// One node group tab.
struct NodeGroupsListTypeList {
  Q_GADGET
  Q_PROPERTY(int id MEMBER id)
  Q_PROPERTY(QString name MEMBER name)
 public:
  int id = 0;
  QString name;
  BREVANE_RECORD_METHODS(NodeGroupsListTypeList)
};

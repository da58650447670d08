/*
 * Declares one node group tab, an entry of NodeGroupsListType's list, exposing its id and name to
 * QML as a value type.
 */
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QString>
#include <QStringList>

#include "api/record.h"

// One node group tab.
struct NodeGroupsListTypeList {
  Q_GADGET
  QML_VALUE_TYPE(nodeGroupsListTypeList)
  Q_PROPERTY(int id MEMBER id)
  Q_PROPERTY(QString name MEMBER name)
 public:
  int id = 0;
  QString name;
  BREVANE_RECORD_METHODS(NodeGroupsListTypeList)
};

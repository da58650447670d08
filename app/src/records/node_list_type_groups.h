#pragma once

#include <QList>
#include <QString>

#include "records/node_list_type_groups_countries.h"
#include "records/record.h"

// A node group (a tab of the node screens) with its countries in service order.
struct NodeListTypeGroups {
  Q_GADGET
  Q_PROPERTY(QList<NodeListTypeGroupsCountries> countries MEMBER countries)
  Q_PROPERTY(int id MEMBER id)
  Q_PROPERTY(QString name MEMBER name)
 public:
  QList<NodeListTypeGroupsCountries> countries;
  int id = 0;
  QString name;
  BREVANE_RECORD_METHODS(NodeListTypeGroups)
};

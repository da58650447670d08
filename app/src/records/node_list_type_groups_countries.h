#pragma once

#include <QList>
#include <QString>

#include "records/node_list_type_groups_countries_nodes.h"
#include "records/record.h"

// A country of a node group; its code drives the flag and the per-country speed.
struct NodeListTypeGroupsCountries {
  Q_GADGET
  Q_PROPERTY(QString code MEMBER code)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QList<NodeListTypeGroupsCountriesNodes> nodes MEMBER nodes)
 public:
  QString code;
  QString name;
  QList<NodeListTypeGroupsCountriesNodes> nodes;
  BREVANE_RECORD_METHODS(NodeListTypeGroupsCountries)
};

#pragma once

#include <QList>

#include "records/node_list_type_groups.h"
#include "records/record.h"

// The node catalogue: groups > countries > nodes (answer of "/api/server/node/tree").
struct NodeListType {
  Q_GADGET
  Q_PROPERTY(QList<NodeListTypeGroups> groups MEMBER groups)
 public:
  QList<NodeListTypeGroups> groups;
  BREVANE_RECORD_METHODS(NodeListType)
};

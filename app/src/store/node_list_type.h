#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>

#include "api/record.h"
#include "store/node_list_type_groups.h"

// The node catalogue: groups > countries > nodes (answer of "/api/server/node/tree").
struct NodeListType {
  Q_GADGET
  QML_VALUE_TYPE(nodeListType)
  Q_PROPERTY(QList<NodeListTypeGroups> groups MEMBER groups)
 public:
  QList<NodeListTypeGroups> groups;
  BREVANE_RECORD_METHODS(NodeListType)
};

#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>

#include "api/record.h"
#include "store/node_groups_list_type_list.h"

// The node group tabs; the service spells the key with a capital "List".
struct NodeGroupsListType {
  Q_GADGET
  QML_VALUE_TYPE(nodeGroupsListType)
  Q_CLASSINFO("serviceKeys", "list=List")
  Q_PROPERTY(QList<NodeGroupsListTypeList> list MEMBER list)
 public:
  QList<NodeGroupsListTypeList> list;
  BREVANE_RECORD_METHODS(NodeGroupsListType)
};

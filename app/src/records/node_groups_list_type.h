#pragma once

#include <QList>

#include "records/node_groups_list_type_list.h"
#include "records/record.h"

// The node group tabs; the service spells the key with a capital "List".
struct NodeGroupsListType {
  Q_GADGET
  Q_CLASSINFO("serviceKeys", "list=List")
  Q_PROPERTY(QList<NodeGroupsListTypeList> list MEMBER list)
 public:
  QList<NodeGroupsListTypeList> list;
  BREVANE_RECORD_METHODS(NodeGroupsListType)
};

/*
 * Holds the single BREVANE_RECORD expansion for NodeGroupsListTypeList.
 */
#include "records/node_groups_list_type_list.h"

BREVANE_RECORD(NodeGroupsListTypeList)

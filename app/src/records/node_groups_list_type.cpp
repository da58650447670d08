/*
 * Holds the single BREVANE_RECORD expansion for NodeGroupsListType.
 */
#include "records/node_groups_list_type.h"

BREVANE_RECORD(NodeGroupsListType)

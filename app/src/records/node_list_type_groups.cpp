/*
 * Holds the single BREVANE_RECORD expansion for NodeListTypeGroups.
 */
#include "records/node_list_type_groups.h"

BREVANE_RECORD(NodeListTypeGroups)

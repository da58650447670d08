/*
 * Holds the single BREVANE_RECORD expansion for NodeListType.
 */
#include "records/node_list_type.h"

BREVANE_RECORD(NodeListType)

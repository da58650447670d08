/*
 * Holds the single BREVANE_RECORD expansion for CheckNodeType.
 */
#include "records/check_node_type.h"

BREVANE_RECORD(CheckNodeType)

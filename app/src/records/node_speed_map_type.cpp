/*
 * Holds the single BREVANE_RECORD expansion for NodeSpeedMapType.
 */
#include "records/node_speed_map_type.h"

BREVANE_RECORD(NodeSpeedMapType)

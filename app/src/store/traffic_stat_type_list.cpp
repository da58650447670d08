/*
 * Holds the BREVANE_RECORD expansion for TrafficStatTypeList.
 */
#include "store/traffic_stat_type_list.h"

BREVANE_RECORD(TrafficStatTypeList)

/*
 * Registers TrafficStatTypeList and its list type, used by TrafficStatType's list field.
 */
#include "records/traffic_stat_type_list.h"

BREVANE_RECORD(TrafficStatTypeList)

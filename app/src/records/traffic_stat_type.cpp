/*
 * Registers TrafficStatType and QList<TrafficStatType> with the record codec during static
 * initialisation.
 */
#include "records/traffic_stat_type.h"

BREVANE_RECORD(TrafficStatType)

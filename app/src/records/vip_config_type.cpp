/*
 * Registers VipConfigType and QList<VipConfigType> with the record codec during static
 * initialisation.
 */
#include "records/vip_config_type.h"

BREVANE_RECORD(VipConfigType)

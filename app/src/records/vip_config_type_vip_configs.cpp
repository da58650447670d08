/*
 * Registers VipConfigTypeVipConfigs and its list type, used by VipConfigType's vipConfigs field.
 */
#include "records/vip_config_type_vip_configs.h"

BREVANE_RECORD(VipConfigTypeVipConfigs)

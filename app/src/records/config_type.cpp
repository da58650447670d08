/*
 * Holds the single BREVANE_RECORD expansion for ConfigType.
 */
#include "records/config_type.h"

BREVANE_RECORD(ConfigType)

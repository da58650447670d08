/*
 * Registers ConfigType and QList<ConfigType> with the record codec during static initialisation.
 */
#include "store/config_type.h"

BREVANE_RECORD(ConfigType)

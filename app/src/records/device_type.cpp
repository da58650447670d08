/*
 * Holds the single BREVANE_RECORD expansion for DeviceType.
 */
#include "records/device_type.h"

BREVANE_RECORD(DeviceType)

/*
 * Holds the single BREVANE_RECORD expansion for DeviceTypeList.
 */
#include "records/device_type_list.h"

BREVANE_RECORD(DeviceTypeList)

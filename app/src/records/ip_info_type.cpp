/*
 * Holds the single BREVANE_RECORD expansion for IpInfoType.
 */
#include "records/ip_info_type.h"

BREVANE_RECORD(IpInfoType)

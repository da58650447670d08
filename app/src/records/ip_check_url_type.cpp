/*
 * Holds the single BREVANE_RECORD expansion for IpCheckUrlType.
 */
#include "records/ip_check_url_type.h"

BREVANE_RECORD(IpCheckUrlType)

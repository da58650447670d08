/*
 * Holds the single BREVANE_RECORD expansion for ApiListType.
 */
#include "records/api_list_type.h"

BREVANE_RECORD(ApiListType)

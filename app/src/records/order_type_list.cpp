/*
 * Holds the single BREVANE_RECORD expansion for OrderTypeList.
 */
#include "records/order_type_list.h"

BREVANE_RECORD(OrderTypeList)

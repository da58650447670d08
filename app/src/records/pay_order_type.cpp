/*
 * Holds the single BREVANE_RECORD expansion for PayOrderType.
 */
#include "records/pay_order_type.h"

BREVANE_RECORD(PayOrderType)

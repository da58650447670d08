/*
 * Holds the single BREVANE_RECORD expansion for PaymentChannelTypeList.
 */
#include "records/payment_channel_type_list.h"

BREVANE_RECORD(PaymentChannelTypeList)

/*
 * Holds the single BREVANE_RECORD expansion for PaymentChannelType.
 */
#include "records/payment_channel_type.h"

BREVANE_RECORD(PaymentChannelType)

/*
 * Registers VipPayStateType and QList<VipPayStateType> with the record codec during static
 * initialisation.
 */
#include "records/vip_pay_state_type.h"

BREVANE_RECORD(VipPayStateType)

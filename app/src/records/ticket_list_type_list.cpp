/*
 * Registers TicketListTypeList and its list type, used by TicketListType's list field.
 */
#include "records/ticket_list_type_list.h"

BREVANE_RECORD(TicketListTypeList)

/*
 * Registers TicketDetailsTypeHistory and its list type, used by TicketDetailsType's history field.
 */
#include "records/ticket_details_type_history.h"

BREVANE_RECORD(TicketDetailsTypeHistory)

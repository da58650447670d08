/*
 * Registers TicketListType and QList<TicketListType> with the record codec during static
 * initialisation.
 */
#include "records/ticket_list_type.h"

BREVANE_RECORD(TicketListType)

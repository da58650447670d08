/*
 * Registers TicketDetailsType and QList<TicketDetailsType> with the record codec during static
 * initialisation.
 */
#include "records/ticket_details_type.h"

BREVANE_RECORD(TicketDetailsType)

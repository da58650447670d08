/*
 * Registers TicketNumType and QList<TicketNumType> with the record codec during static
 * initialisation.
 */
#include "records/ticket_num_type.h"

BREVANE_RECORD(TicketNumType)

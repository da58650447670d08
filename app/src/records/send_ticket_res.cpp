/*
 * Registers SendTicketRes and QList<SendTicketRes> with the record codec during static
 * initialisation.
 */
#include "records/send_ticket_res.h"

BREVANE_RECORD(SendTicketRes)

/*
 * Registers Register and QList<Register> with the record codec during static initialisation.
 */
#include "records/register.h"

BREVANE_RECORD(Register)

/*
 * Registers UUID and QList<UUID> with the record codec during static initialisation.
 */
#include "records/uuid.h"

BREVANE_RECORD(UUID)

/*
 * Instantiates BREVANE_RECORD for UUID, the record UUIDApi parses with UUID::fromMap.
 */
#include "api/user/uuid.h"

BREVANE_RECORD(UUID)

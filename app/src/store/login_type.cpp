/*
 * Applies BREVANE_RECORD to LoginType, the session-token record declared in its header.
 */
#include "store/login_type.h"

BREVANE_RECORD(LoginType)

/*
 * Holds the single BREVANE_RECORD expansion for LoginType.
 */
#include "records/login_type.h"

BREVANE_RECORD(LoginType)

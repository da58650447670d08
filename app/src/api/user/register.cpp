#include "api/user/register.h"

// Instantiates BREVANE_RECORD for Register, the record RegisterApi parses with Register::fromMap.
BREVANE_RECORD(Register)

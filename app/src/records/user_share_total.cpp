/*
 * Registers UserShareTotal and QList<UserShareTotal> with the record codec during static
 * initialisation.
 */
#include "records/user_share_total.h"

BREVANE_RECORD(UserShareTotal)

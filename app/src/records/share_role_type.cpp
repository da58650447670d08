/*
 * Registers ShareRoleType and QList<ShareRoleType> with the record codec during static
 * initialisation.
 */
#include "records/share_role_type.h"

BREVANE_RECORD(ShareRoleType)

/*
 * Registers UserInfoType and QList<UserInfoType> with the record codec during static
 * initialisation.
 */
#include "records/user_info_type.h"

BREVANE_RECORD(UserInfoType)

/*
 * Holds the single BREVANE_RECORD expansion for MemberPrivilegeType.
 */
#include "records/member_privilege_type.h"

BREVANE_RECORD(MemberPrivilegeType)

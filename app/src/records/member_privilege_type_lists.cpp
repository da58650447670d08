/*
 * Holds the single BREVANE_RECORD expansion for MemberPrivilegeTypeLists.
 */
#include "records/member_privilege_type_lists.h"

BREVANE_RECORD(MemberPrivilegeTypeLists)

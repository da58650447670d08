/*
 * Holds the single BREVANE_RECORD expansion for CommunityType.
 */
#include "records/community_type.h"

BREVANE_RECORD(CommunityType)

/*
 * Holds the BREVANE_RECORD expansion for VersionType.
 */
#include "store/version_type.h"

BREVANE_RECORD(VersionType)

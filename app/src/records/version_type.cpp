/*
 * Registers VersionType and QList<VersionType> with the record codec during static initialisation.
 */
#include "records/version_type.h"

BREVANE_RECORD(VersionType)

/*
 * Registers TabType and QList<TabType> with the record codec during static initialisation.
 */
#include "records/tab_type.h"

BREVANE_RECORD(TabType)

/*
 * Registers TabTypeList and its list type, which TabType's list field is read through.
 */
#include "records/tab_type_list.h"

BREVANE_RECORD(TabTypeList)

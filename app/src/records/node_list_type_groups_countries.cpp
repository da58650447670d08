/*
 * Holds the single BREVANE_RECORD expansion for NodeListTypeGroupsCountries.
 */
#include "records/node_list_type_groups_countries.h"

BREVANE_RECORD(NodeListTypeGroupsCountries)

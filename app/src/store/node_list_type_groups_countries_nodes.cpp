/*
 * Applies BREVANE_RECORD to the node record listed under each catalogue country.
 */
#include "store/node_list_type_groups_countries_nodes.h"

BREVANE_RECORD(NodeListTypeGroupsCountriesNodes)

/*
 * Registers ShareLinkType and QList<ShareLinkType> with the record codec during static
 * initialisation.
 */
#include "records/share_link_type.h"

BREVANE_RECORD(ShareLinkType)

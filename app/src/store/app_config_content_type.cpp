/*
 * Registers AppConfigContentType and QList<AppConfigContentType> with the record codec during
 * static initialisation.
 */
#include "store/app_config_content_type.h"

BREVANE_RECORD(AppConfigContentType)

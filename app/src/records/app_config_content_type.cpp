/*
 * Holds the single BREVANE_RECORD expansion for AppConfigContentType.
 */
#include "records/app_config_content_type.h"

BREVANE_RECORD(AppConfigContentType)

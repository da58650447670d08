/*
 * Holds the single BREVANE_RECORD expansion for ProtocolContentType.
 */
#include "records/protocol_content_type.h"

BREVANE_RECORD(ProtocolContentType)

/*
 * Holds the single BREVANE_RECORD expansion for PollEventType.
 */
#include "records/poll_event_type.h"

BREVANE_RECORD(PollEventType)

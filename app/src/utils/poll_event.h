#pragma once

#include <QString>

#include "records/poll_event_type.h"

// While a tunnel is up the service is asked every 10 seconds whether it must end it: a forced logout of the
// device ("connectForceOffline") or an exhausted data quota ("outOfTrafficDisconnect"). At most one poll
// runs in the process; starting one cancels the previous.
class PollEvent {
 public:
  static void createPollEvent();
  static void closePollEvent();
  static bool isPolling();
  // Acts on one event; unknown types change nothing.
  static void handle(const PollEventType &event);
  // The poll period; tests shorten it.
  static void setInterval(int ms);
};

inline void createPollEvent() { PollEvent::createPollEvent(); }
inline void closePollEvent() { PollEvent::closePollEvent(); }

#pragma once

#include <QString>

// The policy route that brings the system-wide mode's UDP back to the engine: packets carrying `mark` are
// looked up in `table`, whose only route ("local default dev lo") delivers them on this machine, where the
// TPROXY rule hands them to the engine's transparent socket. Spoken over rtnetlink in this process, so the
// engine's own capability is enough (a child "ip" would not inherit a file capability).
class PolicyRoute {
 public:
  struct Route {
    quint32 mark = 0;
    quint32 table = 0;
    quint32 priority = 0;
    bool v6 = false;  // the same rule and route ("local ::/0 dev lo") for IPv6 as well
  };

  // Adds the rule and the route, replacing any left from an earlier run. False with the kernel's reason.
  static bool install(const Route &target, QString *error);
  // Removes both, for IPv4 and IPv6 whatever target.v6 says; what is already gone is no error.
  static bool remove(const Route &target, QString *error);
};

#pragma once

#include <QList>
#include <QString>

#include "engine_config.h"

// The packet rules of the system-wide mode, all in one nftables table ("inet brevane"), so that removing them
// is one atomic "delete table". Before the rules go in, a marker file records what is installed; a stop
// removes both, and a start after a crash (or "embedded_service clear") removes what a stale marker names.
class NftRules {
 public:
  static constexpr const char *kTable = "brevane";
  // Captured UDP: the mark the output chain sets, and the policy rule (at kRulePriority) that sends marked
  // packets to table kRouteTable, whose "local default dev lo" brings them back in for the TPROXY rule.
  static constexpr quint32 kUdpMark = 0x62727564;
  static constexpr quint32 kRouteTable = 25202;
  static constexpr quint32 kRulePriority = 25202;

  struct Plan {
    quint16 tcpPort = 0;  // the capture listener on 127.0.0.1
    quint16 tcpPort6 = 0;  // the capture listener on ::1; 0: IPv6 is refused instead
    quint16 udpPort = 0;  // the transparent UDP socket on 127.0.0.1; 0: UDP other than DNS is not captured
    quint16 udpPort6 = 0;  // the same on ::1 (with tcpPort6 only); 0: IPv6 UDP is refused
    quint16 dnsPort = 0;  // the DNS listener on 127.0.0.1; 0: port-53 traffic is captured like any other
    quint32 mark = 0;     // packets of the engine's own sockets, never captured
    QList<Cidr> exclude;  // networks left alone besides loopback and the machine's own addresses
    // Whose programs are captured: the user who started the engine (its real user id). The engine may hold
    // network rights through a file capability that every local user can run; it must not let one user
    // capture another's connections. -1: every program (no owner check).
    qint64 ownerUid = -1;
  };

  // The ruleset text for a plan (one table, replaced atomically if it exists).
  static QString rulesetText(const Plan &plan);

  // Writes the marker, then installs the rules (and the policy route when UDP is captured). False with a reason; *denied is set when the reason is
  // missing network administration rights.
  static bool install(const Plan &plan, QString *error, bool *denied);
  // Removes the table, the policy route and the marker. Quiet when there is nothing to remove.
  static bool remove(QString *error);
  // At start: removes what a run that did not stop cleanly left behind (a marker whose engine is gone).
  static void removeStale();

  // True when this process holds CAP_NET_ADMIN in its effective set.
  static bool haveNetAdmin();

  static QString markerPath();
};

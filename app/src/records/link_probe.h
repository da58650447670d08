#pragma once

#include <QtGlobal>

// The engine's look at the node: `reached` is false when the engine itself did not answer (then the other
// fields mean nothing); `reachable` whether the node answered its handshake, `ms` how long that took.
struct LinkProbe {
  bool reached = true;
  bool reachable = true;
  qint64 ms = 0;
};

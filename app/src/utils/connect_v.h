#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <chrono>

// The connection controller: a press of the connect control becomes a running tunnel, and back. It works on
// the one NodeProvider, which holds the connection state that screens watch.

// Connects when disconnected, disconnects when connected. `vipType` is the signed-in user's level.
QCoro::Task<void> connectV(int vipType, bool isRefresh = false);
// Disconnects when connected, else does nothing. On return the engine is stopped, the counters are zero,
// "connectNodeId" is 0, the event poll is stopped and the tray shows its connect item.
QCoro::Task<void> stopLink();

namespace ConnectSteps {
// Fetches the node's configuration (up to 4 tries, 1 s apart), starts the engine and waits until it reports
// it started, then marks the connection on.
QCoro::Task<void> _start(int nodeId);
// Restarts the engine with a fresh configuration, keeping the counter, the poll and the tray as they are.
QCoro::Task<void> _refresh(int nodeId);
// How long a connect waits for the engine's started state (20 s); tests shorten it.
void setStartedTimeout(std::chrono::milliseconds limit);
// The pause between configuration attempts (1 s); tests may shorten it.
void setRetryPause(std::chrono::milliseconds pause);
}  // namespace ConnectSteps

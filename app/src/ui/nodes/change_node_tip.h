#pragma once

#include <qcoro/qcorotask.h>

// The change-node confirmation, asked before anything that would drop a running connection to pick another
// node. Completes with true only when the user confirmed; the caller then runs its action.
QCoro::Task<bool> changeNodeTip();

namespace ChangeNodeTip {
// The question kind the UI port carries for it; the overlay opens page/nodes/ChangeNodeTip.qml for it.
inline constexpr const char *kKind = "changeNode";
}  // namespace ChangeNodeTip

// Makes the overlay open the change-node dialog for questions of that kind.
void registerChangeNodeTip();

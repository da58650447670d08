#include "ui/nodes/change_node_tip.h"

#include <QCoreApplication>

#include "ui/pc_modals.h"
#include "utils/ui_port.h"

QCoro::Task<bool> changeNodeTip() {
  // Named before the co_await (docs/DEVELOPING.md, "Coroutines and GCC 12").
  const QString kind = QString::fromLatin1(ChangeNodeTip::kKind);
  const QVariantMap args;
  const bool confirmed = co_await UiPort::instance()->ask(kind, args);
  co_return confirmed;
}

void registerChangeNodeTip() {
  // Questions of this kind get their own dialog instead of the generic confirmation.
  PcModals::registerDialog(QStringLiteral("question:") + QString::fromLatin1(ChangeNodeTip::kKind),
                           {QStringLiteral("page/nodes/ChangeNodeTip.qml"), 440, {}});
}

/*
 * Backs the mode page. It forwards every store change as its own `changed` signal and reports
 * whether the automatic choice (node id 0) is selected, along with the signal level of the fastest
 * node. The fastest row first asks for confirmation when a connection is running, then selects the
 * automatic node and passes the outcome to the upgrade dialog.
 */
#include "ui/nodes/mode_page_controller.h"

#include "store/node_provider.h"
#include "store/user_info_provider.h"
#include "ui/nodes/change_node_tip.h"
#include "ui/nodes/upgrade_dialog_controller.h"

ModePageController::ModePageController(QObject *parent) : QObject(parent) {
  connect(NodeProvider::instance(), &NodeProvider::changed, this, &ModePageController::changed);
}

// A checked node with id 0 stands for the automatic choice.
bool ModePageController::autoSelected() const { return NodeProvider::instance()->checkNode().id == 0; }

int ModePageController::fastestSignal() const {
  const NodeProvider *np = NodeProvider::instance();
  return np->signalLevel(np->minSpeedNode().speed);
}

void ModePageController::reload() { NodeProvider::instance()->reload(); }

void ModePageController::pressFastest() { pressFastestTask(); }

QCoro::Task<void> ModePageController::pressFastestTask() {
  NodeProvider *np = NodeProvider::instance();
  // The automatic choice is already selected, so there is nothing to do.
  if (np->checkNode().id == 0) co_return;
  if (np->isOn()) {
    // The question is asked only while connected; a refusal leaves the selection unchanged.
    const bool confirmed = co_await changeNodeTip();
    if (!confirmed) co_return;
  }
  // "Automatic" is the empty node from China; named before the co_await (docs/DEVELOPING.md).
  const NodeListTypeGroupsCountriesNodes automatic;
  const QString countryCode = QStringLiteral("CN");
  const int vipType = UserInfoProvider::instance()->userInfo().vipType;
  // `showIfRefused` decides from the outcome whether the upgrade dialog opens.
  const auto outcome = co_await np->setCheckNode(automatic, countryCode, vipType);
  UpgradeDialogController::showIfRefused(outcome);
}

/*
 * Runs the membership prompt's countdown on a QTimer whose interval is read once, in the
 * constructor, from a step length shared by the whole process. Each tick lowers the countdown
 * until it reaches 0, and the following tick stops the timer, asks the prompt to close and opens
 * the membership plans. The static helpers open the prompt through PcModals' overlay with the
 * message and level as properties, and turn a node-store refusal into that prompt.
 */
#include "ui/nodes/upgrade_dialog_controller.h"

#include <QCoreApplication>

#include "envs/envs.h"
#include "ui/pc_modals.h"
#include "utils/ui_port.h"

namespace {
// A function-local static lets setStepMs change the step before any controller exists; a
// controller built earlier keeps the interval it read when it was constructed.
int &stepMs() {
  static int ms = 1000;
  return ms;
}
}  // namespace

UpgradeDialogController::UpgradeDialogController(QObject *parent) : QObject(parent) {
  m_timer.setInterval(stepMs());
  connect(&m_timer, &QTimer::timeout, this, &UpgradeDialogController::tick);
}

void UpgradeDialogController::setStepMs(int ms) { stepMs() = ms; }

// start and stop emit runningChanged only when the timer's state actually flips, so repeated calls
// do nothing.
void UpgradeDialogController::start() {
  if (m_timer.isActive()) return;
  m_timer.start();
  emit runningChanged();
}

void UpgradeDialogController::stop() {
  if (!m_timer.isActive()) return;
  m_timer.stop();
  emit runningChanged();
}

// From the initial 2 the ticks go 2→1, then 1→0, and the third tick closes the prompt; at the
// default 1000 ms that is three seconds after start.
void UpgradeDialogController::tick() {
  if (m_countdown > 0) {
    --m_countdown;
    emit countdownChanged();
    return;
  }
  stop();
  emit closeRequested();
  goToVip();
}

void UpgradeDialogController::cancel() {
  stop();
  emit closeRequested();
}

void UpgradeDialogController::upgradeNow() {
  stop();
  emit closeRequested();
  goToVip();
}

void UpgradeDialogController::goToVip() {
  emit vipOpened();
  if (Envs::isPC()) {
    PcModals::instance()->vipModal();
  } else {
    // On phones the plan tab is the level minus one: level 2 (VIP) passes extra 1, level 3 (SVIP)
    // passes 2.
    UiPort::instance()->go(QStringLiteral("/vip"), {{QStringLiteral("extra"), m_level - 1}});
  }
}

void UpgradeDialogController::show(const QString &message, int level) {
  PcModals::instance()->show(QStringLiteral("qrc:/qt/qml/Brevane/") + dialogFile(), 440,
                             {{QStringLiteral("message"), message}, {QStringLiteral("level"), level}},
                             QStringLiteral("transparent"));
}

// Any level other than 2 gets the SVIP wording.
QString UpgradeDialogController::refusalText(int level) {
  return level == 2 ? tr("您当前所在会员组无法使用VIP节点，请升级会员等级。")
                    : tr("您当前所在会员组无法使用SVIP节点，请升级会员等级。");
}

bool UpgradeDialogController::showIfRefused(const NodeProvider::CheckNodeOutcome &outcome) {
  if (outcome.result != NodeProvider::CheckNodeOutcome::NeedsUpgrade) return false;
  show(refusalText(outcome.requiredLevel), outcome.requiredLevel);
  return true;
}

#include "ui/nodes/upgrade_dialog_controller.h"

#include <QCoreApplication>

#include "envs/envs.h"
#include "ui/pc_modals.h"
#include "utils/ui_port.h"

namespace {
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
    // Until the membership dialog is part of the build this only closes the prompt.
    PcModals::instance()->vipModal();
  } else {
    UiPort::instance()->go(QStringLiteral("/vip"), {{QStringLiteral("extra"), m_level - 1}});
  }
}

void UpgradeDialogController::show(const QString &message, int level) {
  PcModals::instance()->show(QStringLiteral("qrc:/qt/qml/Brevane/") + dialogFile(), 440,
                             {{QStringLiteral("message"), message}, {QStringLiteral("level"), level}},
                             QStringLiteral("transparent"));
}

namespace {
// The node store refuses a node above the user's level through the UI port; this prompt answers it.
void listenForUpgradeRequests() {
  QObject::connect(UiPort::instance(), &UiPort::upgradeRequested, PcModals::instance(),
                   [](const QString &text) { UpgradeDialogController::show(text); });
}
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(listenForUpgradeRequests)

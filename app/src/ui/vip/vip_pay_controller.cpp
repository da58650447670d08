/*
 * Holds the plan panel's state: plans from the service are split into VIP and SVIP lists, one list
 * is shown, and one plan in it is checked, with each such change emitting `changed`. The user
 * store drives the level and the button wording. A one-second timer redraws the countdown from a
 * clock started at construction. submit checks the session before asking for the payment-method
 * panel. initType should run before the plans arrive, since applyPlans's fallbacks start from the
 * tier it sets.
 */
#include "ui/vip/vip_pay_controller.h"

#include <QPointer>

#include "api/vip/vip_config_api.h"
#include "store/user_info_provider.h"
#include "ui/pc_modals.h"
#include "utils/check_token.h"

VipPayController::VipPayController(QObject *parent) : QObject(parent) {
  m_tick.setInterval(1000);
  // Redraws once a second while time remains; the timer stops itself at zero, and only
  // startCountdown starts it again.
  connect(&m_tick, &QTimer::timeout, this, [this] {
    emit countdownChanged();
    if (remainingMs() <= 0) m_tick.stop();
  });
  connect(UserInfoProvider::instance(), &UserInfoProvider::changed, this, [this] {
    emit userLevelChanged();
    emit buttonTextChanged();
  });
  // The button text depends on the tier, so every `changed` refreshes it too.
  connect(this, &VipPayController::changed, this, &VipPayController::buttonTextChanged);
  startCountdown();
}

QVariantList VipPayController::plans() const {
  QVariantList out;
  for (const auto &p : m_shown) out << p.toMap();
  return out;
}

int VipPayController::userLevel() const { return UserInfoProvider::instance()->userInfo().vipType; }

void VipPayController::initType() {
  // Level 3 (SVIP) opens on tier 2, every other level on tier 1.
  m_vipType = userLevel() > 2 ? 2 : 1;
  emit changed();
}

void VipPayController::initData() { initDataTask(); }

QCoro::Task<void> VipPayController::initDataTask() {
  QPointer<VipPayController> self(this);
  std::function<void(const VipConfigType &)> onPlans = [self](const VipConfigType &config) {
    // The panel may have closed while the plans were on their way.
    if (self) self->applyPlans(config);
  };
  co_await VipConfigApi::getVipConfig(onPlans);
}

void VipPayController::applyPlans(const VipConfigType &config) {
  m_vipPlans.clear();
  m_svipPlans.clear();
  for (const auto &plan : config.vipConfigs) {
    if (plan.type == 1)
      m_vipPlans << plan;
    else if (plan.type == 2)
      m_svipPlans << plan;
  }
  // The order matters: with both lists empty, tier 1 becomes 2 and then 1 again; with only SVIP
  // plans, tier 1 ends on 2.
  if (m_vipType == 1 && m_vipPlans.isEmpty()) m_vipType = 2;
  if (m_vipType == 2 && m_svipPlans.isEmpty()) m_vipType = 1;
  updateVipArr();
}

void VipPayController::updateVipArr() {
  m_shown = m_vipType == 1 ? m_vipPlans : m_svipPlans;
  // With an empty list the previously checked plan is kept.
  if (!m_shown.isEmpty()) m_checked = m_shown.first();
  emit changed();
}

void VipPayController::changeVipType(int tier) {
  if (tier == m_vipType) return;
  m_vipType = tier;
  updateVipArr();
}

void VipPayController::changeCheckVipId(int planId) {
  // An id that is not among the shown plans changes nothing.
  if (planId == m_checked.id) return;
  for (const auto &plan : m_shown) {
    if (plan.id == planId) {
      m_checked = plan;
      emit changed();
      return;
    }
  }
}

void VipPayController::submit() { submitTask(); }

QCoro::Task<void> VipPayController::submitTask() {
  // A second press while the session check runs would open the payment panel twice.
  if (m_busy) co_return;
  m_busy = true;
  emit busyChanged();
  QPointer<VipPayController> self(this);
  const bool signedIn = co_await isLogin(true);
  // The controller may have been destroyed during the await, so none of its members is touched
  // then.
  if (!self) co_return;
  // The flag is cleared before the result is checked, so a missing session frees the button as
  // well.
  m_busy = false;
  emit busyChanged();
  if (!signedIn) co_return;
  PcModals::instance()->paymentMethodModal(
      {{QStringLiteral("checkVipId"), m_checked.id}, {QStringLiteral("vipType"), m_vipType}});
}

void VipPayController::startCountdown() {
  m_clock.start();
  m_skewMs = 0;
  m_tick.start();
  emit countdownChanged();
}

qint64 VipPayController::remainingMs() const {
  return qMax<qint64>(0, kPromotionMs - m_clock.elapsed() - m_skewMs);
}

QString VipPayController::countdownText() const { return clockText(remainingMs()); }

QString VipPayController::clockText(qint64 ms) {
  // For example, 5,400,000 ms gives 5400 s and "01:30:00"; the hours do not wrap at 24.
  const qint64 s = qMax<qint64>(0, ms) / 1000;
  return QStringLiteral("%1:%2:%3")
      .arg(s / 3600, 2, 10, QLatin1Char('0'))
      .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
      .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString VipPayController::showMonthPrice(int price, const QString &cycle) {
  double monthly = price;
  // A weekly price of 70 gives 300.00 and a quarterly 90 gives 30.00; any other cycle shows the
  // price itself.
  if (cycle == QLatin1String("week"))
    monthly = price / 7.0 * 30.0;
  else if (cycle == QLatin1String("quarter"))
    monthly = price / 3.0;
  else if (cycle == QLatin1String("year"))
    monthly = price / 12.0;
  return QString::number(monthly, 'f', 2);
}

QString VipPayController::showButtonText(int userLevel, int tier) {
  if (userLevel == 0 || userLevel == 1) return tr("确认协议开通并支付");
  if (tier == 2 && userLevel == 2) return tr("升级为SVIP");
  return tr("确认续费并支付");
}

QString VipPayController::discountText(int originalPrice, int discountPrice) {
  // An original price of 120 and a discount price of 90 show "$30".
  return tr("已优惠") + QStringLiteral("$") + QString::number(originalPrice - discountPrice);
}

/*
 * Drives one checkout. The channel list comes from a callback. `payTask` creates the order, opens
 * its page and then asks for confirmation. `orderStateTask` checks the order once and reports
 * success or failure. Each network step holds a guarded `self` and checks `m_closed` after its
 * await, so a closed or deleted panel ignores late answers. `loading` and `checking` each keep
 * their request from running twice at once.
 */
#include "ui/vip/pay_popup_controller.h"

#include <qcoro/qcorotimer.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include "api/vip/pay_vip_api.h"
#include "api/vip/payment_channel_api.h"
#include "api/vip/vip_pay_state_api.h"
#include "store/user_info_provider.h"
#include "ui/components/df_modal.h"
#include "ui/components/url_launcher.h"
#include "ui/router.h"
#include "utils/ui_port.h"

namespace {
// The confirmation follows the browser after a very short pause, so the window that hands over to the
// browser is not redrawn in the same turn.
constexpr auto kConfirmDelay = std::chrono::microseconds(300);
}  // namespace

PayPopupController::PayPopupController(QObject *parent) : QObject(parent) {}

// It emits only on a real change, so QML bindings are not re-evaluated for repeated values.
void PayPopupController::setLoading(bool loading) {
  if (m_loading == loading) return;
  m_loading = loading;
  emit loadingChanged();
}

void PayPopupController::setChecking(bool checking) {
  if (m_checking == checking) return;
  m_checking = checking;
  emit checkingChanged();
}

void PayPopupController::loadChannels() { loadChannelsTask(); }

QCoro::Task<void> PayPopupController::loadChannelsTask() {
  QPointer<PayPopupController> self(this);
  // The callback may run after the panel is gone, so it checks the guarded pointer first. Each
  // channel is turned into a map for QML.
  std::function<void(const PaymentChannelType &)> onChannels = [self](const PaymentChannelType &type) {
    if (!self) return;
    QVariantList list;
    for (const auto &c : type.list) list << c.toMap();
    self->m_channels = list;
    emit self->channelsChanged();
  };
  co_await PaymentChannelApi::getPaymentChannel(onChannels);
}

void PayPopupController::onPaymentTypeSelected(int channelId) {
  if (m_selectedChannelId == channelId) return;
  m_selectedChannelId = channelId;
  emit selectedChannelIdChanged();
}

void PayPopupController::pay() { payTask(); }

QCoro::Task<void> PayPopupController::payTask() {
  // A second press while an order is being created is ignored.
  if (m_loading) co_return;
  setLoading(true);
  QPointer<PayPopupController> self(this);
  const auto model = co_await PayVipApi::payCard(m_selectedChannelId, m_checkVipId);
  // A late answer is dropped without clearing `loading`, because the panel is already closing or
  // gone.
  if (!self || self->m_closed) co_return;
  setLoading(false);
  // A reply of 200 with no payment page is refused too, with the service's message or the default
  // text.
  if (model.code != 200 || model.data.payPageUrl.isEmpty()) {
    UiPort::instance()->toast(errorText(model.msg));
    co_return;
  }
  m_orderId = model.data.orderId;
  m_payPageUrl = QUrl(model.data.payPageUrl);
  emit orderChanged();
  launchPayPage();
  // The timer is local to the coroutine frame, so it lives exactly as long as the wait.
  QTimer pause;
  pause.setSingleShot(true);
  pause.start(std::chrono::duration_cast<std::chrono::milliseconds>(kConfirmDelay));
  co_await pause;
  // The pause gives the panel time to be closed or deleted, so both are checked again before
  // asking for confirmation.
  if (self && !self->m_closed) emit confirmRequested();
}

void PayPopupController::openPayPage() {
  if (!m_payPageUrl.isEmpty()) launchPayPage();
}

void PayPopupController::launchPayPage() {
  const QVariantMap target{{QStringLiteral("id"), 1},
                           {QStringLiteral("jumpType"), QStringLiteral("url")},
                           {QStringLiteral("jumpContent"), m_payPageUrl.toString()}};
  // The clipboard fallback below runs only when the launcher reports that it could not open the
  // address.
  if (UrlLauncher::instance()->openUrl(target)) return;
  // Without a browser the user still has a way to pay: the address, ready to paste.
  if (QClipboard *clipboard = QGuiApplication::clipboard()) clipboard->setText(m_payPageUrl.toString());
  UiPort::instance()->toast(tr("无法打开浏览器，支付地址已复制，请粘贴到浏览器中打开"));
}

void PayPopupController::getOrderState() { orderStateTask(); }

QCoro::Task<void> PayPopupController::orderStateTask() {
  // It ignores a second check while one is still running.
  if (m_checking) co_return;
  setChecking(true);
  QPointer<PayPopupController> self(this);
  const QString orderId = m_orderId;
  const auto model = co_await VipPayStateApi::get(orderId);
  if (!self || self->m_closed) co_return;
  setChecking(false);
  // Only state 2 counts as paid. Any other state, or a failed request, ends in the failure toast.
  if (model.code == 200 && model.data.state == 2) {
    // The user record is refreshed before success is shown, so the success popup sees the new
    // membership.
    co_await UserInfoProvider::instance()->reset();
    if (self && !self->m_closed) emit successRequested(m_vipType);
    co_return;
  }
  UiPort::instance()->toast(tr("支付失败"));
}

void PayPopupController::finish() {
  // It closes every open modal first, so no dialog stays above the home page.
  DFModal::instance()->closeAll();
  Router::instance()->go(QStringLiteral("/home"));
}

bool PayPopupController::isSvgLogo(const QString &logo) {
  return logo.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

QString PayPopupController::successPrefix() { return tr("您已成为"); }
QString PayPopupController::successSuffix() { return tr("尊享会员"); }
// For tier 1 the result is "您已成为VIP尊享会员"; any other tier uses "SVIP".
QString PayPopupController::successText(int tier) {
  return successPrefix() + tierWord(tier) + successSuffix();
}

QString PayPopupController::errorText(const QString &msg) { return msg.isEmpty() ? tr("支付失败") : msg; }

#include "ui/share/share_controller.h"

#include <QPointer>

#include "api/share/share_link_api.h"
#include "api/share/share_reward_api.h"
#include "api/share/share_role_api.h"
#include "api/share/share_total_api.h"
#include "store/user_info_provider.h"
#include "ui/components/ui_helpers.h"
#include "utils/ui_port.h"

ShareController::ShareController(QObject *parent) : QObject(parent) {
  connect(UserInfoProvider::instance(), &UserInfoProvider::changed, this, &ShareController::changed);
}

QString ShareController::inviteCode() const { return UserInfoProvider::instance()->userInfo().digitalId; }

void ShareController::open() {
  getTotal();
  getRule();
}

QCoro::Task<void> ShareController::getTotal() {
  QPointer<ShareController> self(this);
  const Model<UserShareTotal> answer = co_await ShareTotalApi::get();
  // A failed request keeps what the page shows.
  if (!self || !answer.ok()) co_return;
  m_userCount = answer.data.userCount;
  m_rewardTime = answer.data.rewardTime;
  emit changed();
}

QCoro::Task<void> ShareController::getRule() {
  QPointer<ShareController> self(this);
  const Model<ShareRoleType> answer = co_await ShareRoleApi::getRole();
  if (!self || !answer.ok()) co_return;
  m_rule = answer.data.rule;
  emit changed();
}

void ShareController::copyCode() { UiHelpers::instance()->handleCopy(inviteCode()); }

void ShareController::linkSharing() { linkSharingTask(); }

QCoro::Task<void> ShareController::linkSharingTask() {
  QPointer<ShareController> self(this);
  const Model<ShareLinkType> answer = co_await ShareLinkApi::getLink();
  if (!self || !answer.ok()) co_return;
  UiHelpers::instance()->handleCopy(answer.data.url, tr("分享链接已复制"));
}

void ShareController::receiveReward() { receiveRewardTask(); }

QCoro::Task<void> ShareController::receiveRewardTask() {
  if (m_claiming) co_return;
  m_claiming = true;
  emit changed();
  QPointer<ShareController> self(this);
  const Model<Empty> answer = co_await ShareRewardApi::post();
  if (!self) co_return;
  m_claiming = false;
  emit changed();
  if (answer.code == 200) {
    getTotal();
    UiPort::instance()->toast(tr("领取成功"));
  } else if (!answer.msg.isEmpty()) {
    // A request that never reached the service carries no message; an empty toast would say nothing.
    UiPort::instance()->toast(answer.msg);
  }
}

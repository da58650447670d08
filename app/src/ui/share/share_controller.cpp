/*
 * Loads and holds the share page's figures from the share APIs and exposes them to QML through one
 * changed signal. open() marks the page opened and starts the totals and rules requests; from then
 * on a locale switch asks for the rules again. Each request is a coroutine that checks a QPointer
 * when it resumes, so an answer that arrives after the controller is gone is ignored. A failed
 * answer leaves the stored values as they were.
 */
#include "ui/share/share_controller.h"

#include <QPointer>

#include "api/share/share_link_api.h"
#include "api/share/share_reward_api.h"
#include "api/share/share_role_api.h"
#include "api/share/share_total_api.h"
#include "store/locale_provider.h"
#include "store/user_info_provider.h"
#include "ui/components/ui_helpers.h"
#include "utils/ui_port.h"

ShareController::ShareController(QObject *parent) : QObject(parent) {
  // inviteCode reads the user store, so that store's changes are forwarded as this object's
  // changed.
  connect(UserInfoProvider::instance(), &UserInfoProvider::changed, this, &ShareController::changed);
  // The rules are worded by the service in the request's language: a switch asks for them again.
  connect(LocaleProvider::instance(), &LocaleProvider::changed, this, [this] {
    if (m_opened) getRule();
  });
}

QString ShareController::inviteCode() const { return UserInfoProvider::instance()->userInfo().digitalId; }

void ShareController::open() {
  m_opened = true;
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
  // Example: open sends request 1 and a language switch sends request 2; if answer 1 arrives last,
  // 1 differs from m_ruleRequest 2, so it is dropped.
  const quint64 request = ++m_ruleRequest;
  QPointer<ShareController> self(this);
  const Model<ShareRoleType> answer = co_await ShareRoleApi::getRole();
  if (!self || request != m_ruleRequest || !answer.ok()) co_return;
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
  // m_claiming stays true across the await, so a second press during a claim returns here without
  // sending anything.
  if (m_claiming) co_return;
  m_claiming = true;
  emit changed();
  QPointer<ShareController> self(this);
  const Model<Empty> answer = co_await ShareRewardApi::post();
  if (!self) co_return;
  m_claiming = false;
  emit changed();
  // Success is judged by code 200; the totals are then fetched again so the page shows the claimed
  // state.
  if (answer.code == 200) {
    getTotal();
    UiPort::instance()->toast(tr("领取成功"));
  } else if (!answer.msg.isEmpty()) {
    // A request that never reached the service carries no message; an empty toast would say nothing.
    UiPort::instance()->toast(answer.msg);
  }
}

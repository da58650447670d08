/*
 * Keeps one process-wide signed-in state and refreshes it from the service. init fetches the
 * traffic history and the user record. On success it marks the user signed in, clears the retry
 * backoff and starts the unread-ticket poll. On failure it reads the stored token to tell an ended
 * session from an unreachable service. In the second case it arms a single-shot timer whose
 * timeout calls reset, which reruns init and emits changed. Each coroutine guards itself with a
 * QPointer and returns after an await if the object was destroyed.
 */
#include "store/user_info_provider.h"

#include <QPointer>
#include <algorithm>
#include <exception>

#include "api/basic/help_article_api.h"
#include "api/feedback/feedback_api.h"
#include "api/user/internet_traffic_history_api.h"
#include "api/user/login_api.h"
#include "api/user/user_info_api.h"
#include "envs/envs.h"
#include "platform/credential_store.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "store/node_provider.h"

namespace {
// These delays are shared statics. They are read only when a timer is started, so a setter takes
// effect for the next timer.
int &ticketInterval() {
  static int ms = 5000;
  return ms;
}
int &firstRetryMs() {
  static int ms = 2000;
  return ms;
}
int &maxRetryMs() {
  static int ms = 60000;
  return ms;
}
const QString kToken = QStringLiteral("token");
}  // namespace

UserInfoProvider::UserInfoProvider(QObject *parent) : QObject(parent) {
  m_retryTimer.setSingleShot(true);
  // A retry is a full reset without a token: init again, then changed.
  connect(&m_retryTimer, &QTimer::timeout, this, [this] { reset(); });
}

UserInfoProvider *UserInfoProvider::instance() {
  // Created on first call and never deleted.
  static UserInfoProvider *store = new UserInfoProvider();
  return store;
}

void UserInfoProvider::setTicketInterval(int ms) { ticketInterval() = ms; }

void UserInfoProvider::setRetryDelays(int firstMs, int maxMs) {
  firstRetryMs() = firstMs;
  maxRetryMs() = maxMs;
}

void UserInfoProvider::resetForTests() {
  closeTicketNumberTimer();
  m_retryTimer.stop();
  m_retryDelay = 0;
  m_userInfo = {};
  m_isLogin = false;
  m_notifyNmber = 0;
  m_annoSum = 0;
  m_ticketNum = 0;
  m_internetTrafficList.clear();
}

QCoro::Task<void> UserInfoProvider::init() {
  QPointer<UserInfoProvider> self(this);
  // Runs first so that a token it stores is in place for the requests that follow.
  if (Envs::platform() == QLatin1String("2")) {
    co_await autoLogin();
    if (!self) co_return;
  }
  // Started without waiting for it; its count arrives whenever its own request ends.
  initNotifyNmber();
  co_await getInternetTraffic();
  if (!self) co_return;
  const auto answer = co_await UserInfoApi::getInfo();
  if (!self) co_return;
  if (answer.ok()) {
    m_userInfo = answer.data;
    m_isLogin = true;
    m_retryTimer.stop();
    m_retryDelay = 0;
    createTicketNumberTimer();
    co_return;
  }
  // Only a 401 ends the session, and Http removes the token when it sees one. A missing token means no
  // session; with the token still there the service is only out of reach (time-out, error, garbage).
  const QString token = co_await CredentialStore::instance().read(kToken);
  if (!self) co_return;
  if (token.isEmpty()) {
    m_isLogin = false;
    m_userInfo = {};
    m_retryTimer.stop();
    m_retryDelay = 0;
    closeTicketNumberTimer();
    co_return;
  }
  // Backoff with the defaults: 2000, 4000, 8000 ms and so on, capped at 60000. Success or a
  // missing token sets it back to 0, so the next failure again starts at the first delay and
  // raises serviceUnreachable again.
  const bool firstFailure = m_retryDelay == 0;
  m_retryDelay = firstFailure ? firstRetryMs() : std::min(m_retryDelay * 2, maxRetryMs());
  m_retryTimer.start(m_retryDelay);
  if (firstFailure) emit serviceUnreachable();
}

QCoro::Task<void> UserInfoProvider::autoLogin() {
  const QString isAutoLogin =
      Preferences::instance().getString(QStringLiteral("is_auto_login"), QStringLiteral("true"));
  const QString token = co_await CredentialStore::instance().read(kToken);
  // Asks the service only when auto-login is enabled and no token is stored yet.
  if (isAutoLogin != QLatin1String("true") || !token.isEmpty()) co_return;
  const auto answer = co_await LoginApi::autoLoginApi();
  if (answer.ok()) co_await CredentialStore::instance().write(kToken, answer.data.token);
}

QCoro::Task<void> UserInfoProvider::reset(std::optional<QString> token) {
  QPointer<UserInfoProvider> self(this);
  // The token is written before init so the refresh runs with it.
  if (token) co_await CredentialStore::instance().write(kToken, *token);
  if (!self) co_return;
  co_await init();
  if (!self) co_return;
  emit changed();
}

void UserInfoProvider::logout() {
  m_retryTimer.stop();
  m_retryDelay = 0;
  // The retry is cancelled even when not signed in, so a planned retry cannot rerun init after
  // sign-out.
  if (!m_isLogin) return;
  m_isLogin = false;
  m_userInfo = {};
  m_internetTrafficList = initInternetTrafficList();
  NodeProvider::callStopLink();
  closeTicketNumberTimer();
  emit changed();
}

QCoro::Task<void> UserInfoProvider::getInternetTraffic() {
  QPointer<UserInfoProvider> self(this);
  const auto answer = co_await InternetTrafficHistoryAPi::getTrafficStat();
  if (!self) co_return;
  if (answer.ok() && !answer.data.list.isEmpty()) {
    QList<TrafficStatTypeList> reversed;
    // Stores the answer's rows in reverse order. A failed or empty answer falls back to the eight
    // blank days.
    for (auto it = answer.data.list.crbegin(); it != answer.data.list.crend(); ++it) reversed << *it;
    m_internetTrafficList = reversed;
  } else {
    m_internetTrafficList = initInternetTrafficList();
  }
}

QList<TrafficStatTypeList> UserInfoProvider::initInternetTrafficList(const QDate &today) {
  QList<TrafficStatTypeList> days;
  // Entry i is dated today minus i days, so entry 7 is a week before entry 0.
  for (int i = 0; i < 8; ++i) {
    TrafficStatTypeList day;
    day.reportDate = today.addDays(-i).toString(QStringLiteral("yyyy-MM-dd"));
    days << day;
  }
  return days;
}

void UserInfoProvider::createTicketNumberTimer() {
  // Returns early when a timer already exists, so at most one poll runs.
  if (m_ticketTimer) return;
  m_ticketTimer = new QTimer(this);
  m_ticketTimer->setInterval(ticketInterval());
  connect(m_ticketTimer, &QTimer::timeout, this, [this] { pollTicketNumber(); });
  m_ticketTimer->start();
}

void UserInfoProvider::closeTicketNumberTimer() {
  if (!m_ticketTimer) return;
  m_ticketTimer->stop();
  m_ticketTimer->deleteLater();
  m_ticketTimer = nullptr;
}

QCoro::Task<void> UserInfoProvider::pollTicketNumber() {
  QPointer<UserInfoProvider> self(this);
  try {
    // Named before the co_await (docs/DEVELOPING.md, "Coroutines and GCC 12").
    const std::function<void(const TicketNumType &)> compare = [self](const TicketNumType &answer) {
      if (!self || answer.num == self->m_ticketNum) return;
      self->m_ticketNum = answer.num;
      emit self->changed();
    };
    co_await FeedbackApi::getTicketNum(compare);
  } catch (const std::exception &e) {
    Log::console(QStringLiteral("获取工单数量失败: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    Log::console(QStringLiteral("获取工单数量失败: unknown error"));
  }
}

QCoro::Task<void> UserInfoProvider::initNotifyNmber() {
  QPointer<UserInfoProvider> self(this);
  // The stored count is the one the user last acknowledged. showBadge is true while it differs
  // from the service's announcement count.
  m_notifyNmber = Preferences::instance().getInt(QStringLiteral("notifyNmber"), 0);
  const auto answer = co_await HelpArticleApi::getAnnoList();
  // A failed list keeps the count it had.
  if (self && answer.ok()) m_annoSum = static_cast<int>(answer.data.list.size());
}

void UserInfoProvider::setNotifyNmber(int n) {
  m_notifyNmber = n;
  // Setting both to n clears the badge. The value is saved so the next start reads it back.
  m_annoSum = n;
  emit changed();
  Preferences::instance().setInt(QStringLiteral("notifyNmber"), n);
}

void UserInfoProvider::setAnnoSum(int n) {
  // Polled every 15 s: the same count again changes nothing on screen, so it notifies no one (every
  // notification re-evaluates every binding on the store and has the window draw a frame).
  if (m_annoSum == n) return;
  m_annoSum = n;
  emit changed();
}

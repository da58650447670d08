#pragma once

#include <qcoro/qcorotask.h>

#include <QDate>
#include <QList>
#include <QObject>
#include <QTimer>
#include <optional>

#include "records/traffic_stat_type_list.h"
#include "records/user_info_type.h"

// Who is signed in: the user record, the signed-in flag, unread ticket replies, the announcement counters
// behind the header's badge, and the short traffic history of the home page.
class UserInfoProvider : public QObject {
  Q_OBJECT
  Q_PROPERTY(UserInfoType userInfo READ userInfo NOTIFY changed)
  Q_PROPERTY(bool isLogin READ isLogin NOTIFY changed)
  Q_PROPERTY(int notifyNmber READ notifyNmber NOTIFY changed)
  Q_PROPERTY(int annoSum READ annoSum NOTIFY changed)
  Q_PROPERTY(int ticketNum READ ticketNum NOTIFY changed)
  Q_PROPERTY(bool showBadge READ showBadge NOTIFY changed)
  Q_PROPERTY(QList<TrafficStatTypeList> internetTrafficList READ internetTrafficList NOTIFY changed)

 public:
  static UserInfoProvider *instance();

  // Full refresh from the service; does not notify.
  QCoro::Task<void> init();
  // Automatic sign-in of a device-bound account (platform "2" only, called from init).
  QCoro::Task<void> autoLogin();
  // Stores `token` when given, runs init, then notifies.
  QCoro::Task<void> reset(std::optional<QString> token = std::nullopt);
  // Forgets the user in memory and stops a running tunnel; the persisted token is the caller's business.
  void logout();
  QCoro::Task<void> getInternetTraffic();
  void createTicketNumberTimer();
  void closeTicketNumberTimer();
  bool hasTicketNumberTimer() const { return m_ticketTimer != nullptr; }
  QCoro::Task<void> initNotifyNmber();
  Q_INVOKABLE void setNotifyNmber(int n);
  Q_INVOKABLE void setAnnoSum(int n);

  // QML entry points.
  Q_INVOKABLE void refresh() { reset(); }
  Q_INVOKABLE void signOut() { logout(); }

  // Eight days ending today (entry 0 is `today`), with no traffic.
  static QList<TrafficStatTypeList> initInternetTrafficList(const QDate &today = QDate::currentDate());
  // How often the unread-ticket count is asked for; tests shorten it.
  static void setTicketInterval(int ms);
  // The wait before the first retry after the service could not be reached, doubling up to `maxMs`.
  static void setRetryDelays(int firstMs, int maxMs);
  // Milliseconds until the next retry, or -1 when none is planned.
  int retryDelay() const { return m_retryTimer.isActive() ? m_retryDelay : -1; }

  UserInfoType userInfo() const { return m_userInfo; }
  bool isLogin() const { return m_isLogin; }
  int notifyNmber() const { return m_notifyNmber; }
  int annoSum() const { return m_annoSum; }
  int ticketNum() const { return m_ticketNum; }
  bool showBadge() const { return m_notifyNmber != m_annoSum; }
  QList<TrafficStatTypeList> internetTrafficList() const { return m_internetTrafficList; }

  void resetForTests();

 signals:
  void changed();
  // A refresh failed for a reason other than an ended session: the user stays signed in with the last
  // record, and a retry is planned. Raised once per run of failures.
  void serviceUnreachable();

 private:
  explicit UserInfoProvider(QObject *parent = nullptr);
  QCoro::Task<void> pollTicketNumber();

  UserInfoType m_userInfo;
  bool m_isLogin = false;
  int m_notifyNmber = 0;
  int m_annoSum = 0;
  int m_ticketNum = 0;
  QList<TrafficStatTypeList> m_internetTrafficList;
  QTimer *m_ticketTimer = nullptr;
  QTimer m_retryTimer;
  int m_retryDelay = 0;  // 0: the last refresh succeeded
};

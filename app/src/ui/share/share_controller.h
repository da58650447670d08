#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The share page's state: the referral totals, the reward rules, the invitation code (the member's own
// digital ID) and the reward claim. Created by the page, so it goes with the page: every answer that
// arrives after that is dropped.
class ShareController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int userCount READ userCount NOTIFY changed)
  Q_PROPERTY(int rewardTime READ rewardTime NOTIFY changed)
  Q_PROPERTY(QString rule READ rule NOTIFY changed)
  Q_PROPERTY(QString inviteCode READ inviteCode NOTIFY changed)
  Q_PROPERTY(bool claiming READ claiming NOTIFY changed)

 public:
  explicit ShareController(QObject *parent = nullptr);

  int userCount() const { return m_userCount; }
  int rewardTime() const { return m_rewardTime; }
  QString rule() const { return m_rule; }
  QString inviteCode() const;
  bool claiming() const { return m_claiming; }

  // Fetches the totals and the rules side by side.
  Q_INVOKABLE void open();
  // Copies the invitation code with the default "copied" toast.
  Q_INVOKABLE void copyCode();
  // Copies the share link the service gives; a failed request copies nothing and says nothing.
  Q_INVOKABLE void linkSharing();
  // Claims the pending rewards; a press while a claim is under way sends nothing.
  Q_INVOKABLE void receiveReward();

  QCoro::Task<void> getTotal();
  QCoro::Task<void> getRule();
  QCoro::Task<void> linkSharingTask();
  QCoro::Task<void> receiveRewardTask();

 signals:
  void changed();

 private:
  int m_userCount = 0;
  int m_rewardTime = 0;
  QString m_rule;
  bool m_opened = false;
  quint64 m_ruleRequest = 0;  // the newest; an older answer (the earlier language's) is dropped
  bool m_claiming = false;
};

#pragma once

#include <qcoro/qcorotask.h>

#include <QElapsedTimer>
#include <QObject>
#include <QQmlEngine>
#include <QTimer>
#include <QVariantList>

#include "records/vip_config_type.h"

// The plan panel of the membership dialog: which tiers exist, which tier and plan are shown and chosen, the
// first card's promotion countdown and the main button's text. Plans are tier 1 (VIP) and tier 2 (SVIP); the
// user's level (0/1 free, 2 VIP, 3 SVIP) picks the first tier and the button's wording.
class VipPayController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int vipType READ vipType NOTIFY changed)
  Q_PROPERTY(bool hasVip READ hasVip NOTIFY changed)
  Q_PROPERTY(bool hasSvip READ hasSvip NOTIFY changed)
  // The shown plans as maps (lowerCamelCase keys), in the service's order.
  Q_PROPERTY(QVariantList plans READ plans NOTIFY changed)
  Q_PROPERTY(int checkVipId READ checkVipId NOTIFY changed)
  Q_PROPERTY(int userLevel READ userLevel NOTIFY userLevelChanged)
  Q_PROPERTY(QString buttonText READ buttonText NOTIFY buttonTextChanged)
  Q_PROPERTY(QString countdownText READ countdownText NOTIFY countdownChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

 public:
  // The promotion shown on the first card lasts this long from the moment the panel opens.
  static constexpr qint64 kPromotionMs = 90 * 60 * 1000;

  explicit VipPayController(QObject *parent = nullptr);

  int vipType() const { return m_vipType; }
  bool hasVip() const { return !m_vipPlans.isEmpty(); }
  bool hasSvip() const { return !m_svipPlans.isEmpty(); }
  QVariantList plans() const;
  int checkVipId() const { return m_checked.id; }
  VipConfigTypeVipConfigs checkedPlan() const { return m_checked; }
  int userLevel() const;
  QString buttonText() const { return showButtonText(userLevel(), m_vipType); }
  QString countdownText() const;
  bool busy() const { return m_busy; }

  // Opening: the tier from the user's level (after the first frame), then the plans from the service.
  Q_INVOKABLE void initType();
  Q_INVOKABLE void initData();
  // Fills the tier lists from a plan answer and applies the fallbacks between tiers.
  void applyPlans(const VipConfigType &config);
  Q_INVOKABLE void changeVipType(int tier);
  Q_INVOKABLE void changeCheckVipId(int planId);
  // The main button: the sign-in dialog without a session, otherwise the payment-method panel.
  Q_INVOKABLE void submit();
  // The promotion countdown restarts at 90 minutes.
  Q_INVOKABLE void startCountdown();
  // Milliseconds of promotion left.
  qint64 remainingMs() const;
  // Tests move the countdown's clock forward.
  void advanceCountdownForTests(qint64 ms) {
    m_skewMs += ms;
    emit countdownChanged();
  }

  // The monthly equivalent of one cycle's price, always with two decimals.
  Q_INVOKABLE static QString showMonthPrice(int price, const QString &cycle);
  Q_INVOKABLE static QString showButtonText(int userLevel, int tier);
  // "已优惠$<original − discount>", the difference shown as it is, negative too.
  Q_INVOKABLE static QString discountText(int originalPrice, int discountPrice);
  // HH:mm:ss of a number of milliseconds (negative counts as zero).
  static QString clockText(qint64 ms);

 signals:
  void changed();
  void userLevelChanged();
  void buttonTextChanged();
  void countdownChanged();
  void busyChanged();

 private:
  void updateVipArr();
  QCoro::Task<void> initDataTask();
  QCoro::Task<void> submitTask();

  int m_vipType = 1;
  QList<VipConfigTypeVipConfigs> m_vipPlans;
  QList<VipConfigTypeVipConfigs> m_svipPlans;
  QList<VipConfigTypeVipConfigs> m_shown;
  VipConfigTypeVipConfigs m_checked;
  QElapsedTimer m_clock;
  qint64 m_skewMs = 0;
  QTimer m_tick;
  bool m_busy = false;
};

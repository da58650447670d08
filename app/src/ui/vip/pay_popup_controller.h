#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantList>

// The payment-method panel: the channels, the chosen one, ordering with its loading guard, the payment page
// in the system browser, and the single order-state check after the user says the payment is done.
//
// Checkout states, in order:
//   choosing channel → (Pay) creating order, `loading` set; the answer clears it →
//   confirmation shown (confirmRequested) when the order has a payment page, else a toast and back to
//   choosing → (Completed or the popup's close icon) checking, `checking` set while the state request runs →
//   paid: the user record refreshed, then successRequested; anything else: the toast "支付失败".
class PayPopupController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int checkVipId MEMBER m_checkVipId NOTIFY checkVipIdChanged)
  Q_PROPERTY(int vipType MEMBER m_vipType NOTIFY vipTypeChanged)
  Q_PROPERTY(QVariantList channels READ channels NOTIFY channelsChanged)
  Q_PROPERTY(int selectedChannelId READ selectedChannelId NOTIFY selectedChannelIdChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
  Q_PROPERTY(QString orderId READ orderId NOTIFY orderChanged)
  Q_PROPERTY(QString payPageUrl READ payPageUrl NOTIFY orderChanged)

 public:
  explicit PayPopupController(QObject *parent = nullptr);

  QVariantList channels() const { return m_channels; }
  int selectedChannelId() const { return m_selectedChannelId; }
  bool loading() const { return m_loading; }
  bool checking() const { return m_checking; }
  QString orderId() const { return m_orderId; }
  QString payPageUrl() const { return m_payPageUrl.toString(); }

  Q_INVOKABLE void loadChannels();
  Q_INVOKABLE void onPaymentTypeSelected(int channelId);
  // The Pay button.
  Q_INVOKABLE void pay();
  // "去支付": the payment page of the current order again.
  Q_INVOKABLE void openPayPage();
  // "已完成" or the confirmation's close icon.
  Q_INVOKABLE void getOrderState();
  // The panel's dialog is closing: answers that arrive from now on are dropped, as after its deletion (a
  // closing dialog lives on for its exit animation).
  Q_INVOKABLE void panelClosed() { m_closed = true; }
  // The success popup's button: every dialog closes and the home page shows.
  Q_INVOKABLE void finish();

  // Whether a channel logo is an SVG picture (by its ending, ignoring case).
  Q_INVOKABLE static bool isSvgLogo(const QString &logo);
  // The tier word of the success popup and its text around it.
  Q_INVOKABLE static QString tierWord(int tier) {
    return tier == 1 ? QStringLiteral("VIP") : QStringLiteral("SVIP");
  }
  Q_INVOKABLE static QString successText(int tier);
  // How the success popup's text is put together: the part before and after the tier word.
  Q_INVOKABLE static QString successPrefix();
  Q_INVOKABLE static QString successSuffix();
  // The message of a refused order (the service's, or "支付失败" when it gave none).
  static QString errorText(const QString &msg);

 signals:
  void checkVipIdChanged();
  void vipTypeChanged();
  void channelsChanged();
  void selectedChannelIdChanged();
  void loadingChanged();
  void checkingChanged();
  void orderChanged();
  // Show the payment confirmation for the current order.
  void confirmRequested();
  // Show the success popup for the panel's tier.
  void successRequested(int tier);

 private:
  QCoro::Task<void> loadChannelsTask();
  QCoro::Task<void> payTask();
  QCoro::Task<void> orderStateTask();
  // Opens the payment page; when the system cannot, says so and puts the address on the clipboard.
  void launchPayPage();
  void setLoading(bool loading);
  void setChecking(bool checking);

  int m_checkVipId = 0;
  int m_vipType = 1;
  QVariantList m_channels;
  int m_selectedChannelId = -1;
  bool m_loading = false;
  bool m_checking = false;
  bool m_closed = false;
  QString m_orderId;
  QUrl m_payPageUrl;
};

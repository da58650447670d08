#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QTimer>

#include "store/node_provider.h"

// The membership prompt shown when a user picks a node above their level: a countdown from 2 in one-second
// steps; the tick after 0 closes the prompt and opens the membership plans. Closing it any other way stops
// the countdown.
class UpgradeDialogController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int countdown READ countdown NOTIFY countdownChanged)
  Q_PROPERTY(bool running READ running NOTIFY runningChanged)
  // The node's level (2 VIP, 3 SVIP); the phone layouts open the matching plan tab.
  Q_PROPERTY(int level MEMBER m_level NOTIFY levelChanged)

 public:
  explicit UpgradeDialogController(QObject *parent = nullptr);

  int countdown() const { return m_countdown; }
  bool running() const { return m_timer.isActive(); }

  // Starts the countdown; called once the prompt is first drawn.
  Q_INVOKABLE void start();
  // Stops the countdown without closing (the prompt closed by other means).
  Q_INVOKABLE void stop();
  Q_INVOKABLE void cancel();
  Q_INVOKABLE void upgradeNow();
  // Opens the membership plans.
  Q_INVOKABLE void goToVip();

  // Opens the prompt with `message` (the reason) through the window's overlay.
  static void show(const QString &message, int level = 0);
  // The reason given when a node of `level` (2 VIP, 3 SVIP) is above the user's membership.
  static QString refusalText(int level);
  // Shows the prompt when the node store refused a selection; true when it did.
  static bool showIfRefused(const NodeProvider::CheckNodeOutcome &outcome);
  static QString dialogFile() { return QStringLiteral("page/nodes/UpgradeDialog.qml"); }
  // How long one countdown step lasts (1 s); tests may shorten it.
  static void setStepMs(int ms);

 signals:
  void countdownChanged();
  void runningChanged();
  void levelChanged();
  // The prompt closes itself on this.
  void closeRequested();
  // The membership plans were asked for.
  void vipOpened();

 private:
  void tick();

  QTimer m_timer;
  int m_countdown = 2;
  int m_level = 0;
};

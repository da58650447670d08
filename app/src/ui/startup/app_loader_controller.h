#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>

// The logic of the loading screen: the configuration in the background; the release record, the session
// and the install mark together; then the node store (and the disconnect report of a connection the
// previous run left open) and "/home". Created by the screen; starts by itself when the screen is complete.
class AppLoaderController : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY changed)

 public:
  explicit AppLoaderController(QObject *parent = nullptr) : QObject(parent) {}

  void classBegin() override {}
  void componentComplete() override { start(); }

  Q_INVOKABLE void start();
  QCoro::Task<void> run();
  bool loading() const { return m_loading; }

  // Node store start-up, then the disconnect report for the node the previous run left connected.
  static QCoro::Task<void> initNodes();

  // The longest that going home waits for the current frame and the node store's catalogue request.
  static constexpr int kHomeWaitLimitMs = 100;

 signals:
  void changed();
  void finished();

 private:
  bool m_loading = false;
  bool m_started = false;
  bool m_waitingForFrame = false;
  bool m_waitingForCatalogue = false;
  bool m_wentHome = false;

  void homeConditionMet(bool &waiting);
  void goHome();
};

#pragma once

#include <QObject>
#include <QQmlEngine>
#include <qcoro/qcorotask.h>

// The home page's rules: the connect control's busy guard (one attempt at a time, presses count again
// 300 ms after it ends), the fastest-route row, and the once-per-run update prompt.
class HomeController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

 public:
  static constexpr int kReleaseMs = 300;

  explicit HomeController(QObject *parent = nullptr) : QObject(parent) {}

  bool busy() const { return m_busy; }

  // The connect control's press.
  Q_INVOKABLE void start();
  QCoro::Task<void> startTask();
  // The fastest-route row's press.
  Q_INVOKABLE void fastestRowPressed();
  QCoro::Task<void> fastestRowTask();
  // True once per run, on the build that prompts for updates and only when a newer release exists.
  Q_INVOKABLE bool popUpAd();

  // Tests start each case with a fresh run.
  static void resetFirstDisplay();

 signals:
  void busyChanged();

 private:
  void setBusy(bool busy);
  bool m_busy = false;
};

#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>

// The home page's rules: the connect control's busy guard (one attempt at a time, presses count again
// 300 ms after it ends) and its text, the connection's elapsed time and rates, the fastest-route row, and
// the once-per-run update prompt.
class HomeController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  Q_PROPERTY(QString controlText READ controlText NOTIFY textsChanged)
  Q_PROPERTY(QString elapsed READ elapsed NOTIFY figuresChanged)
  Q_PROPERTY(QString upRate READ upRate NOTIFY figuresChanged)
  Q_PROPERTY(QString downRate READ downRate NOTIFY figuresChanged)
  // Which mode carries the traffic: the running engine's word, else what the next connection will ask.
  Q_PROPERTY(QString modeText READ modeText NOTIFY textsChanged)
  Q_PROPERTY(bool systemWide READ systemWide NOTIFY textsChanged)

 public:
  static constexpr int kReleaseMs = 300;

  explicit HomeController(QObject *parent = nullptr);

  bool busy() const { return m_busy; }
  // What the connect control says: the operation under way (this page's own, including its 300 ms tail,
  // or one started elsewhere), else what a press would do.
  QString controlText() const;
  // The connection's elapsed time as HH:MM:SS, and the current rates as "1.5 MB/s"; reset on disconnect.
  QString elapsed() const;
  QString upRate() const;
  QString downRate() const;
  QString modeText() const;
  bool systemWide() const;
  static QString formatElapsed(int seconds);
  static QString formatRate(qint64 bytesPerSecond);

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
  void textsChanged();
  // The connection's figures (elapsed, upRate, downRate): each second while connected.
  void figuresChanged();

 private:
  void setBusy(bool busy);
  bool m_busy = false;
  // The operation this page started: true for a disconnect.
  bool m_disconnecting = false;
};

#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QTimer>

// The resend countdown of a code button: start() sets it to `length` and a periodic timer takes one off per
// step until 0, when the button may send again. A start while one runs changes nothing. The timer dies with
// its owner, so a closed dialog leaves no timer behind.
class CodeCountdown : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int seconds READ seconds NOTIFY changed)
  Q_PROPERTY(bool running READ running NOTIFY changed)
  Q_PROPERTY(int length READ length WRITE setLength NOTIFY changed)
  // One second in the product; tests shorten it to watch a whole countdown run.
  Q_PROPERTY(int stepMs READ stepMs WRITE setStepMs NOTIFY changed)

 public:
  explicit CodeCountdown(QObject *parent = nullptr);

  int seconds() const { return m_seconds; }
  bool running() const { return m_timer.isActive(); }
  int length() const { return m_length; }
  void setLength(int length);
  int stepMs() const { return m_timer.interval(); }
  void setStepMs(int ms);

  Q_INVOKABLE void start();
  Q_INVOKABLE void stop();

 signals:
  void changed();

 private:
  void tick();

  QTimer m_timer;
  int m_seconds = 0;
  int m_length = 60;
};

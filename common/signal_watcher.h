#pragma once

#include <QObject>
#include <initializer_list>

class QSocketNotifier;

// Brings process signals (SIGTERM, SIGINT, ...) onto the event loop. A signal handler may only do
// async-signal-safe work, so it writes the signal's number into a socket pair and returns; the event loop
// reads it and emits received(). One watcher per process: the handler has a single place to write to.
class SignalWatcher : public QObject {
  Q_OBJECT
 public:
  explicit SignalWatcher(std::initializer_list<int> signalNumbers, QObject *parent = nullptr);
  ~SignalWatcher() override;

  // False when the socket pair could not be made or another watcher exists; the signals keep their
  // default action then.
  bool isValid() const { return m_notifier != nullptr; }

 signals:
  void received(int signalNumber);

 private:
  void onReadable();

  QSocketNotifier *m_notifier = nullptr;
};

#pragma once

#include <QObject>
#include <QString>

// The desktop's own word that the path to the internet may have changed: Qt's network information (Debian's
// Qt 6.4 ships two backends, "networkmanager" and "glib"; when none loads this source stays silent) and
// the login manager's PrepareForSleep(false) on the system bus when the machine wakes (no system bus, no
// login manager: no signal, no error). Nothing here polls.
class NetworkWatch : public QObject {
  Q_OBJECT
 public:
  static NetworkWatch *instance();

  // Connects to the sources once; later calls do nothing.
  void start();
  // Which network information backend answers ("" when none loaded), and whether the sleep signal is
  // subscribed; for the log and for tests.
  QString backend() const { return m_backend; }
  bool watchingSleep() const { return m_watchingSleep; }

  // Test hooks: what the platform would say on a network change and on a wake from sleep.
  void simulateNetworkChange() { emit networkChanged(); }
  void simulateResume() { emit resumed(); }

 signals:
  // The reachability or the transport medium changed.
  void networkChanged();
  // The machine woke from sleep.
  void resumed();

 private slots:
  void onPrepareForSleep(bool sleeping);

 private:
  explicit NetworkWatch(QObject *parent = nullptr);
  bool m_started = false;
  QString m_backend;
  bool m_watchingSleep = false;
};

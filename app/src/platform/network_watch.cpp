/*
 * Once start() runs, the singleton turns Qt's reachability and transport-medium changes into
 * networkChanged, and the login manager's wake-up into resumed. Either source may be missing: each
 * missing one is logged once, and the other still works.
 */
#include "platform/network_watch.h"

#include <QDBusConnection>
#include <QNetworkInformation>

#include "platform/log.h"

NetworkWatch::NetworkWatch(QObject *parent) : QObject(parent) {}

NetworkWatch *NetworkWatch::instance() {
  static NetworkWatch *watch = new NetworkWatch();
  return watch;
}

void NetworkWatch::start() {
  if (m_started) return;
  m_started = true;
  if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
    QNetworkInformation *info = QNetworkInformation::instance();
    m_backend = info->backendName();
    connect(info, &QNetworkInformation::reachabilityChanged, this, &NetworkWatch::networkChanged);
    connect(info, &QNetworkInformation::transportMediumChanged, this, &NetworkWatch::networkChanged);
  } else {
    Log::console(QStringLiteral("network watch: no network information backend loaded"));
  }
  QDBusConnection bus = QDBusConnection::systemBus();
  if (bus.isConnected()) {
    m_watchingSleep = bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                  QStringLiteral("org.freedesktop.login1.Manager"),
                                  QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
  }
  // Logged both when there is no system bus and when the subscription fails.
  if (!m_watchingSleep) Log::console(QStringLiteral("network watch: no login manager signal on the system bus"));
}

void NetworkWatch::onPrepareForSleep(bool sleeping) {
  // PrepareForSleep(true) arrives before sleeping and is ignored; only the false sent after waking
  // counts.
  if (!sleeping) emit resumed();
}

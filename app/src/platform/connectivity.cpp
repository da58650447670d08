#include "platform/connectivity.h"

#include <QNetworkInformation>

Connectivity &Connectivity::instance() {
  static Connectivity *c = new Connectivity();
  return *c;
}

Connectivity::Connectivity(QObject *parent) : QObject(parent) {
  // Reachability is the only thing asked of the backend; on a system without one (no NetworkManager, a
  // container) nothing is loaded and every request is allowed through.
  if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
    QNetworkInformation *info = QNetworkInformation::instance();
    connect(info, &QNetworkInformation::reachabilityChanged, this, [this](QNetworkInformation::Reachability) {
      if (m_override < 0) emit changed(isNone());
    });
  }
}

bool Connectivity::isNone() const {
  if (m_override >= 0) return m_override == 1;
  const QNetworkInformation *info = QNetworkInformation::instance();
  return info && info->reachability() == QNetworkInformation::Reachability::Disconnected;
}

void Connectivity::setOverride(bool none) {
  const bool before = isNone();
  m_override = none ? 1 : 0;
  if (before != none) emit changed(none);
}

void Connectivity::clearOverride() {
  const bool before = isNone();
  m_override = -1;
  const bool now = isNone();
  if (before != now) emit changed(now);
}

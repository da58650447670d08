#include "destination.h"

Destination Destination::fromHost(const QString &host, quint16 port) {
  Destination d;
  d.port = port;
  QHostAddress literal;
  if (literal.setAddress(host))
    d.address = literal;
  else
    d.domain = host.toLower();
  return d;
}

QString Destination::authority() const {
  const QString host = domain.isEmpty() ? address.toString() : domain;
  return host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]:%2").arg(host).arg(port)
                                         : QStringLiteral("%1:%2").arg(host).arg(port);
}

#include "destination.h"

Destination Destination::fromHost(const QString &host, quint16 port) {
  Destination d;
  d.port = port;
  QHostAddress literal;
  // An address with an interface scope ("fe80::1%eth0") names an interface of the machine that wrote it:
  // it is no destination here, and it is kept as the name it was written as (which no rule accepts).
  if (literal.setAddress(host) && literal.scopeId().isEmpty())
    d.address = literal;
  else
    d.domain = host.toLower();
  return d;
}

bool Destination::isValidName(const QString &name) {
  if (name.isEmpty() || name.size() > 255) return false;
  for (const QChar c : name) {
    const char16_t u = c.unicode();
    const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.' ||
                    u == '-' || u == '_';
    if (!ok) return false;
  }
  return true;
}

QString Destination::authority() const {
  const QString host = domain.isEmpty() ? address.toString() : domain;
  return host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]:%2").arg(host).arg(port)
                                         : QStringLiteral("%1:%2").arg(host).arg(port);
}

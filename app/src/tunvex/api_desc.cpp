#include "tunvex/api_desc.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
QString jsonString(const QString &text) {
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(array.mid(1, array.size() - 2));
}
}  // namespace

QString ApiDesc::routeString() const {
  if (isDomain) {
    return QStringLiteral("{\"domain\": [%1], \"port\": [%2], \"outbound\": \"out_direct\"}")
        .arg(jsonString(host))
        .arg(port);
  }
  return QStringLiteral("{\"ip_cidr\": [%1], \"port\": [%2], \"outbound\": \"out_direct\"}")
      // An IPv6 host is one address too: "/32" would send a whole provider's network around the tunnel.
      .arg(jsonString(host +
                      (host.contains(QLatin1Char(':')) ? QStringLiteral("/128") : QStringLiteral("/32"))))
      .arg(port);
}

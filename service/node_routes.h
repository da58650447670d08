#pragma once

#include <QJsonObject>
#include <QString>

class ApiServer;
class Database;

// The node catalogue (groups > countries > nodes) per region, each node's engine outbound, and the country
// rule sets the engine downloads.
class NodeRoutes {
 public:
  static void install(ApiServer &server);

  static QJsonObject nodeById(Database &db, qint64 id);
  static QJsonObject countryByCode(Database &db, const QString &code);
};

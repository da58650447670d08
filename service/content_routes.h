#pragma once

#include <QString>

class ApiServer;
class Database;

// Start-up endpoints (ping, addresses, IP information, failure and install reports, configuration, releases),
// bilingual content (articles, community, recommendations, documents), referral sharing, and the plain pages
// (web site, IP lookup, documents, static pictures).
class ContentRoutes {
 public:
  static void install(ApiServer &server);
  static void publishRelease(Database &db, int versionId, const QString &versionNo, bool forced,
                             const QString &descriptionZh, const QString &descriptionEn);
};

#pragma once

#include <QJsonObject>
#include <QVariantMap>

class ApiServer;
class ApiContext;
class Database;

// Accounts and sessions: reserved digital IDs, registration, sign-in by digital ID or e-mail, guest sign-in
// bound to a device, e-mail codes, password reset and change, e-mail binding.
class AccountRoutes {
 public:
  static void install(ApiServer &server);

  static QJsonObject userRecord(const ApiContext &ctx, const QVariantMap &user);
  // Data quota of a membership level, in bytes.
  static qint64 quotaBytes(int vipType);
  // The level that applies now: a membership past its expiry counts as free.
  static int effectiveVipType(const QVariantMap &user);
  // Checks an e-mail code; a wrong guess counts against the code, five wrong guesses void it.
  static bool checkCode(Database &db, const QString &email, const QString &code, const QStringList &purposes,
                        bool consume);
};

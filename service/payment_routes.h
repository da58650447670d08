#pragma once

#include <QString>

class ApiServer;
class Database;

// Membership plans, payment channels, orders with their checkout page, and the privilege table.
class PaymentRoutes {
 public:
  static void install(ApiServer &server);
  // Marks an unpaid order paid and extends the buyer's membership; false when there is no such unpaid order.
  static bool markPaid(Database &db, const QString &orderNo);
};

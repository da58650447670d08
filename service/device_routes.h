#pragma once

#include <QtGlobal>

class ApiServer;
class ApiContext;
class Database;

// Devices of an account, connect and disconnect reports with the connection history they produce, and the
// event poll that tells a connected device to go offline.
class DeviceRoutes {
 public:
  static constexpr int kMaxDevices = 5;

  static void install(ApiServer &server);

  // Records the calling device (from its request headers) as one of the account's devices.
  static void touchDevice(ApiContext &ctx, qint64 userId);
  static void setOnline(ApiContext &ctx, qint64 userId, bool online);
  // A new account starts with a week of plausible history so the charts have something to show.
  static void seedHistory(Database &db, qint64 userId);
};

#pragma once

#include <QString>
#include <QStringList>

class ApiServer;
class Database;

// Support tickets with their conversation, picture uploads (served back from the data folder) and the engine
// log upload.
class TicketRoutes {
 public:
  static constexpr qsizetype kMaxUploadBytes = 10 * 1024 * 1024;
  // Log uploads per user: how many a day, and how many files are kept (older ones are deleted).
  static constexpr qint64 kLogUploadsPerDay = 20;
  static constexpr qint64 kLogsKeptPerUser = 5;

  static void install(ApiServer &server);
  // A support answer on a ticket, with pictures this service stored (their /uploads/ addresses); false when
  // there is no such ticket.
  static bool answer(Database &db, qint64 ticketId, const QString &text, const QStringList &pictureUrls = {});
  // "png", "jpg", "gif" or "webp" by the file's first bytes; "" for anything else.
  static QString imageKind(const QByteArray &data);
};

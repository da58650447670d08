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

  static void install(ApiServer &server);
  // A support answer on a ticket, with pictures this service stored (their /uploads/ addresses); false when
  // there is no such ticket.
  static bool answer(Database &db, qint64 ticketId, const QString &text, const QStringList &pictureUrls = {});
  // "png", "jpg", "gif" or "webp" by the file's first bytes; "" for anything else.
  static QString imageKind(const QByteArray &data);
};

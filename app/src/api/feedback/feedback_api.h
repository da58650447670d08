#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <functional>

#include "api/model.h"
#include "records/send_ticket_res.h"
#include "records/ticket_details_type.h"
#include "records/ticket_list_type.h"
#include "records/ticket_num_type.h"
#include "records/upload_urls.h"

// Support tickets, picture uploads and the connection-log upload. Attachments travel as
// [{"file_name", "url"}] in the service's own keys.
class FeedbackApi {
 public:
  static QCoro::Task<Model<TicketNumType>> getTicketNum(
      std::function<void(const TicketNumType &)> callback200);
  // The first 100 tickets.
  static QCoro::Task<Model<TicketListType>> getTicketList();
  static QCoro::Task<Model<TicketDetailsType>> getTicketDetails(
      int id, std::function<void(const TicketDetailsType &)> callback200 = {});
  // A new ticket; theme 1 is the only one the client offers.
  static QCoro::Task<Model<SendTicketRes>> postMessage(QString email, QString content,
                                                       QVariantList attachment);
  static QCoro::Task<Model<Empty>> postTicketReply(int tid, QString content, QVariantList attachment);
  static QCoro::Task<Model<UploadUrls>> uploadFile(QByteArray bytes, QString fileName);
  // The engine's connection log, as the file "connect-log.log".
  static QCoro::Task<Model<Empty>> uploadLog(QString logText);
};

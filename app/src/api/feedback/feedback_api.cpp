/*
 * Wraps the support-ticket endpoints and the two uploads. Reads go through Http::get. New tickets
 * and replies go through Http::post with a map body. File bytes go through Http::postFile as one
 * multipart part. The unread count and the ticket details pass a status-200 callback; the other
 * calls only return the Model.
 */
#include "api/feedback/feedback_api.h"

#include "api/http.h"

// Named before the co_await (docs/DEVELOPING.md, "Coroutines and GCC 12").
QCoro::Task<Model<TicketNumType>> FeedbackApi::getTicketNum(
    std::function<void(const TicketNumType &)> callback200) {
  HttpOptions<TicketNumType> options;
  options.callback200 = std::move(callback200);
  co_return co_await Http::get(QStringLiteral("/api/ticket/unread"), &TicketNumType::fromMap, options);
}

QCoro::Task<Model<TicketListType>> FeedbackApi::getTicketList() {
  HttpOptions<TicketListType> options;
  // Page and limit are fixed, so a single request is made and no later page is ever asked for.
  options.queryParams.append({QStringLiteral("page"), QStringLiteral("1")});
  options.queryParams.append({QStringLiteral("limit"), QStringLiteral("100")});
  co_return co_await Http::get(QStringLiteral("/api/ticket"), &TicketListType::fromMap, options);
}

QCoro::Task<Model<TicketDetailsType>> FeedbackApi::getTicketDetails(
    int id, std::function<void(const TicketDetailsType &)> callback200) {
  HttpOptions<TicketDetailsType> options;
  options.callback200 = std::move(callback200);
  // The id goes into the path rather than the query, so Http does not encipher it; for example, id
  // 42 gives "/api/ticket/42".
  const QString path = QStringLiteral("/api/ticket/") + QString::number(id);
  co_return co_await Http::get(path, &TicketDetailsType::fromMap, options);
}

QCoro::Task<Model<SendTicketRes>> FeedbackApi::postMessage(QString email, QString content,
                                                           QVariantList attachment) {
  HttpOptions<SendTicketRes> options;
  // The content is trimmed of surrounding white space before sending; for example, "  help\n"
  // becomes "help". The email and the attachments go as given.
  options.body = QVariantMap{{QStringLiteral("theme_id"), 1},
                             {QStringLiteral("email"), email},
                             {QStringLiteral("content"), content.trimmed()},
                             {QStringLiteral("attachment"), attachment}};
  co_return co_await Http::post(QStringLiteral("/api/ticket"), &SendTicketRes::fromMap, options);
}

QCoro::Task<Model<Empty>> FeedbackApi::postTicketReply(int tid, QString content, QVariantList attachment) {
  HttpOptions<Empty> options;
  // tid names the ticket being answered; the answer is read into Empty.
  options.body = QVariantMap{{QStringLiteral("tid"), tid},
                             {QStringLiteral("content"), content.trimmed()},
                             {QStringLiteral("attachment"), attachment}};
  co_return co_await Http::post(QStringLiteral("/api/ticket/reply"), &emptyConverter, options);
}

QCoro::Task<Model<UploadUrls>> FeedbackApi::uploadFile(QByteArray bytes, QString fileName) {
  // The bytes and the name go to Http::postFile unchanged, and it builds the single part named
  // "file".
  co_return co_await Http::postFile(QStringLiteral("/api/upload"), &UploadUrls::fromMap, bytes, fileName);
}

QCoro::Task<Model<Empty>> FeedbackApi::uploadLog(QString logText) {
  // The log text becomes UTF-8 bytes under one fixed file name, so every log upload carries the
  // same name whatever it contains.
  const QByteArray bytes = logText.toUtf8();
  const QString name = QStringLiteral("connect-log.log");
  co_return co_await Http::postFile(QStringLiteral("/api/app_log/upload"), &emptyConverter, bytes, name);
}
